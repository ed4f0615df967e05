#pragma once

#include <string>

// Deleting or replacing files that are in use. Windows does it at the next system
// start; where the platform allows it, the work is done at once.
class IDelayedFileOps
{
public:
    virtual ~IDelayedFileOps() = default;
    // False when the deletion could be neither done nor arranged.
    virtual bool DeleteLater(const std::string& strPath) = 0;
    // Puts strSource in the place of strTarget (replacing it) and removes strSource.
    virtual bool ReplaceLater(const std::string& strSource, const std::string& strTarget) = 0;
    // True when the work is only arranged and a restart completes it.
    virtual bool NeedsRestart() const = 0;
};

// A running program's file can be unlinked and a file in use replaced by rename.
class CImmediateFileOps : public IDelayedFileOps
{
public:
    bool DeleteLater(const std::string& strPath) override;
    bool ReplaceLater(const std::string& strSource, const std::string& strTarget) override;
    bool NeedsRestart() const override { return false; }
};
