#pragma once

#include "common/StringTable.h"

#include <cstdint>
#include <ctime>
#include <string>

#if defined(_WIN32)
#define TVK_LOG_EXPORT __declspec(dllexport)
#else
#define TVK_LOG_EXPORT __attribute__((visibility("default")))
#endif

// The log writer. Every call appends one line to a log file:
// date, time, seconds since 1970, "ERROR" or nothing, category, message, CR LF.
// The file is opened and closed for every line; writers of one log file name
// are serialised across threads and processes. Failures are silent.
extern "C" {
TVK_LOG_EXPORT void fWriteToLog(int32_t nError, const char* pszCategory, const char* pszLogFile,
                                const char* pszMessage);
TVK_LOG_EXPORT void fWriteToLogEx(int32_t nError, const char* pszCategory, const char* pszFolder,
                                  const char* pszSubFolder, const char* pszFileName,
                                  const char* pszMessage);
TVK_LOG_EXPORT void fWriteToLogExR(int32_t nError, const char* pszCategory, const char* pszFolder,
                                   const char* pszSubFolder, const char* pszFileName, uint32_t nId);
// The "sz" and "dw" forms format the string resource with one argument.
TVK_LOG_EXPORT void fWriteToLogExRsz(int32_t nError, const char* pszCategory,
                                     const char* pszFolder, const char* pszSubFolder,
                                     const char* pszFileName, uint32_t nFormatId,
                                     const char* pszArgument);
TVK_LOG_EXPORT void fWriteToLogExRdw(int32_t nError, const char* pszCategory,
                                     const char* pszFolder, const char* pszSubFolder,
                                     const char* pszFileName, uint32_t nFormatId,
                                     uint32_t nArgument);
TVK_LOG_EXPORT void fWriteToLogExHR(TvkModule hModule, int32_t nError, const char* pszCategory,
                                    const char* pszFolder, const char* pszSubFolder,
                                    const char* pszFileName, uint32_t nId);
TVK_LOG_EXPORT void fWriteToLogExHRsz(TvkModule hModule, int32_t nError,
                                      const char* pszCategory, const char* pszFolder,
                                      const char* pszSubFolder, const char* pszFileName,
                                      uint32_t nFormatId, const char* pszArgument);
TVK_LOG_EXPORT void fWriteToLogExHRdw(TvkModule hModule, int32_t nError,
                                      const char* pszCategory, const char* pszFolder,
                                      const char* pszSubFolder, const char* pszFileName,
                                      uint32_t nFormatId, uint32_t nArgument);
}

// The text the "HR" forms log when the string cannot be loaded.
inline constexpr const char* kLogStringNotLoaded = ".......error: to long";

// Builds one log line (with its CR LF) for the given instant, locale-independent.
std::string FormatLogLine(std::time_t tNow, int32_t nError, const char* pszCategory,
                          const char* pszMessage);

// Joins folder, sub-folder and file name as the Ex forms do, with the platform's separators.
std::string JoinLogPath(const char* pszFolder, const char* pszSubFolder, const char* pszFileName);

// The tutor's own log: "application.log" in the folder "log" of the data folder; in a log
// folder of several users (on a shared file system, owned by another user, or writable for
// others than the user's own group) "application.<computer>.<user>.log", one file per computer
// and user.
std::string ApplicationLogPath();
// The folder that holds the tutor's own log, with a separator at the end. Set with the data
// folder; until then "log" of the program folder.
void SetApplicationLogFolder(const std::string& strFolder);
std::string ApplicationLogFileName(bool bSeveralUsers, const std::string& strHost, const std::string& strUser);
void WriteToAppLog(int32_t nError, const char* pszCategory, const std::string& strMessage);

// The categories the tutor uses.
inline constexpr const char* kLogTypingTutorial = "TypingTutorial";
inline constexpr const char* kLogLessonData = "LessonData";
