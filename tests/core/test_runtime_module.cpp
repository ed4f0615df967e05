// The loader of the run-time modules: where a module is looked for, what is refused before the
// system's loader sees the file, and the tag that must match before anything else is called.

#include "TestPaths.h"
#include "common/ProgramPath.h"
#include "platform/RuntimeModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kForeign = std::string(TASTINO_FOREIGN_MODULE_DIR) + "/libtastino_foreign_no_tag.so";
const char* const kTestTag = "TastinoTestModuleAbi"; // version 7, size 24 in every foreign module

// Sets or unsets the module folder variable for one test and puts the old value back.
class CModuleFolderVariable
{
public:
    explicit CModuleFolderVariable(const char* pszValue)
    {
        if (const char* pszOld = std::getenv(kModuleFolderVariable))
            m_old = pszOld;
        if (pszValue)
            ::setenv(kModuleFolderVariable, pszValue, 1);
        else
            ::unsetenv(kModuleFolderVariable);
    }
    ~CModuleFolderVariable()
    {
        if (m_old)
            ::setenv(kModuleFolderVariable, m_old->c_str(), 1);
        else
            ::unsetenv(kModuleFolderVariable);
    }

private:
    std::optional<std::string> m_old;
};

class RuntimeModule : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tastino_modules_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

} // namespace

// Only beside the executable, or where the test's variable points: no other folder, whatever
// the build's folders were.
TEST_F(RuntimeModule, IsLookedForBesideTheExecutableOrWhereTheVariablePoints)
{
    {
        CModuleFolderVariable unset(nullptr);
        EXPECT_EQ(RuntimeModuleFolder(), GetExecutableFolder());
        EXPECT_EQ(RuntimeModulePath("libtastino_results.so"), GetExecutableFolder() + "libtastino_results.so");
        CModuleFolderVariable empty("");
        EXPECT_EQ(RuntimeModuleFolder(), GetExecutableFolder());
    }
    for (const char* pszFolder : {"/opt/modules", "/opt/modules/"}) {
        CModuleFolderVariable set(pszFolder);
        EXPECT_EQ(RuntimeModulePath("libtastino_sound_alsa.so"), "/opt/modules/libtastino_sound_alsa.so") << pszFolder;
    }
}

TEST_F(RuntimeModule, AModuleWithTheProgramsTagIsLoaded)
{
    CRuntimeModule module;
    ASSERT_TRUE(module.Load(kForeign, kTestTag, {7, 24})) << module.Error();
    EXPECT_TRUE(module.IsLoaded());
    EXPECT_TRUE(module.Error().empty());
    auto pAnswer = reinterpret_cast<int (*)()>(module.Symbol("TastinoTestModuleAnswer"));
    ASSERT_NE(pAnswer, nullptr);
    EXPECT_EQ(pAnswer(), 42);
    EXPECT_EQ(module.Symbol("NoSuchFunction"), nullptr);
}

// Every refusal leaves nothing loaded and says why.
TEST_F(RuntimeModule, RefusesWhatIsNotTheProgramsModule)
{
    const fs::path writable = m_dir / "libwritable.so";
    fs::copy_file(kForeign, writable);
    fs::permissions(writable, fs::perms::others_write, fs::perm_options::add);
    const fs::path text = m_dir / "libtext.so";
    fs::copy_file(TASTINO_SOURCE_DIR "/README.md", text);
    fs::create_directory(m_dir / "libfolder.so");

    struct SCase
    {
        const char* pszName;
        std::string strPath;
        const char* pszTag;
        STastinoModuleAbi expected;
        const char* pszReason; // part of Error()
    };
    const SCase cases[] = {
        {"another version", kForeign, kTestTag, {8, 24}, "the module's interface (version 7, interface size 24) is not the program's (version 8, interface size 24)"},
        {"another size", kForeign, kTestTag, {7, 32}, "(version 7, interface size 24) is not the program's (version 7, interface size 32)"},
        {"no tag", kForeign, "TastinoSoundModuleAbi", {7, 24}, "the file has no interface tag TastinoSoundModuleAbi"},
        {"missing", (m_dir / "gone.so").string(), kTestTag, {7, 24}, "No such file or directory"},
        {"a folder", (m_dir / "libfolder.so").string(), kTestTag, {7, 24}, "not a regular file"},
        {"writable by everyone", writable.string(), kTestTag, {7, 24}, "writable by every user"},
        {"not a library", text.string(), kTestTag, {7, 24}, "libtext.so"},
    };
    for (const SCase& c : cases) {
        CRuntimeModule module;
        EXPECT_FALSE(module.Load(c.strPath, c.pszTag, c.expected)) << c.pszName;
        EXPECT_FALSE(module.IsLoaded()) << c.pszName;
        EXPECT_EQ(module.Symbol("TastinoTestModuleAnswer"), nullptr) << c.pszName;
        EXPECT_NE(module.Error().find(c.pszReason), std::string::npos) << c.pszName << ": " << module.Error();
    }
}
