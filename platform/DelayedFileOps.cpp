/*
 * Performs the deletion and the replacement at once with the C library, so each result is only
 * whether that call succeeded.
 */
#include "platform/DelayedFileOps.h"

#include <cstdio>

bool CImmediateFileOps::DeleteLater(const std::string& strPath)
{
    // Nothing is deferred or retried: a failed remove returns false right away.
    return std::remove(strPath.c_str()) == 0;
}

bool CImmediateFileOps::ReplaceLater(const std::string& strSource, const std::string& strTarget)
{
    return std::rename(strSource.c_str(), strTarget.c_str()) == 0;
}
