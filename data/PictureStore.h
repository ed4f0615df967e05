#pragma once

#include "data/ViewTypes.h"

#include <cstdint>
#include <string>

// Where the description-file readers put the pictures they load. The readers keep only
// the handle; the widget side holds the pictures themselves.
class IPictureStore
{
public:
    virtual ~IPictureStore() = default;

    // Loads a picture file (the path in the file system's encoding), trying the given format first ("png", "gif", "jpg") and then
    // whatever the content says. Returns a handle (0 or more), or -1 when it does not load.
    virtual int32_t LoadPicture(const std::string& strPath, const std::string& strFormat) = 0;

    // Pixels of this colour are not drawn when the picture is drawn.
    virtual void SetTransparentColor(int32_t nHandle, STvkRgb rgb) = 0;
};
