/*
 * Tests the platform pieces that setup relies on: a registry kept in files, the XDG shell folders,
 * desktop entry links, a version reader that searches a file for a marker, file operations that
 * are carried out at once, and conversion between the Windows code page and UTF-8. Each test first
 * creates a CTempEnvironment and then checks the object under test against that environment's
 * folders. The tests share no state beyond their own temporary trees.
 */
#include "SetupFixture.h"

#include "common/Cp1250.h"
#include "platform/DelayedFileOps.h"
#include "platform/FileVersion.h"
#include "platform/Registry.h"
#include "platform/ShellLinks.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

using namespace setup_test;

TEST(FileRegistry, StoreKeysValuesAndDeletion)
{
    CTempEnvironment env("registry");
    CFileRegistry registry;
    EXPECT_EQ(registry.RootFolder(), env.Registry().string());
    // A fresh store has the uninstall key (and so "SOFTWARE").
    EXPECT_TRUE(registry.KeyExists(kUninstallKey));
    EXPECT_TRUE(registry.KeyExists("software"));
    EXPECT_FALSE(registry.KeyExists("SOFTWARE\\tvk SOFTWARE"));

    // CreateKey refuses a key whose parent does not exist yet. "SOFTWARE\\a" is absent, so
    // creating "a\\b" fails, and each level needs its own call.
    EXPECT_FALSE(registry.CreateKey("SOFTWARE\\a\\b")); // one level at a time
    ASSERT_TRUE(registry.CreateKey("SOFTWARE\\tvk SOFTWARE"));
    // Key names match regardless of case, so this mixed-case path lands under the key created just
    // above, and SubKeys("SOFTWARE") still counts two.
    ASSERT_TRUE(registry.CreateKey("Software\\TVK Software\\Tastino"));
    EXPECT_EQ(registry.SubKeys("SOFTWARE").size(), 2u); // Microsoft and tvk SOFTWARE
    const std::string key = "SOFTWARE\\tvk SOFTWARE\\Tastino";
    // A tab, a line feed, a backslash and an equals sign in one value check that every one of them
    // survives being stored and then read back by a fresh store object.
    const std::string awkward = "tab\there\nnew line \\ back=slash";
    ASSERT_TRUE(registry.SetValue(key, "ProgramPath", "/home/anna/Tastino/"));
    ASSERT_TRUE(registry.SetValue(key, "Odd", awkward));
    // Value names also ignore case: this overwrites ProgramPath, and the read below under
    // PROGRAMPATH gets the new path.
    ASSERT_TRUE(registry.SetValue(key, "programpath", "/home/anna/T2/"));
    std::string value;
    ASSERT_TRUE(registry.GetValue(key, "PROGRAMPATH", value));
    EXPECT_EQ(value, "/home/anna/T2/");
    ASSERT_TRUE(CFileRegistry().GetValue(key, "Odd", value)); // read back by a new store object
    EXPECT_EQ(value, awkward);
    EXPECT_FALSE(registry.GetValue(key, "Missing", value));
    // Setting a value under a key that does not exist fails; it does not create the key.
    EXPECT_FALSE(registry.SetValue("SOFTWARE\\nothing", "x", "y"));

    ASSERT_TRUE(registry.CreateKey(key + "\\Sub"));
    ASSERT_TRUE(registry.DeleteKeyTree(key));
    EXPECT_FALSE(registry.KeyExists(key));
    EXPECT_TRUE(registry.KeyExists("SOFTWARE\\tvk SOFTWARE"));
    // Deleting the same tree a second time fails because nothing is left to delete.
    EXPECT_FALSE(registry.DeleteKeyTree(key));
    EXPECT_FALSE(registry.DeleteKeyTree("")); // never the whole store
}

TEST(FileRegistry, KeyNamesCannotLeaveTheStore)
{
    CTempEnvironment env("registry_names");
    CFileRegistry registry;
    // Each of these names is refused both for creation and for deletion. The checks after the loop
    // confirm that the store folder still exists and that nothing appeared beside it.
    for (const char* bad : {"SOFTWARE\\..", "..\\..\\x", "SOFTWARE\\a/b", "SOFTWARE\\.",
                            "SOFTWARE\\values"}) {
        EXPECT_FALSE(registry.CreateKey(bad)) << bad;
        EXPECT_FALSE(registry.DeleteKeyTree(bad)) << bad;
    }
    EXPECT_TRUE(fs::exists(env.Registry()));
    EXPECT_FALSE(fs::exists(env.Root() / "x"));
}

TEST(ShellFolders, FollowTheEnvironment)
{
    CTempEnvironment env("folders");
    CXdgShellFolders folders;
    EXPECT_EQ(folders.ProgramFilesFolder(), env.Home().string() + "/");
    EXPECT_EQ(folders.StartMenuProgramsFolder(), env.Menu().string() + "/");
    EXPECT_EQ(folders.SystemFolder(), env.System().string() + "/");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("TASTINO_SYSTEM_DIR");
    // The same object answers differently once the two variables are unset, so it reads the
    // environment on each call and falls back to folders under home.
    EXPECT_EQ(folders.StartMenuProgramsFolder(), env.Home().string() + "/.local/share/applications/");
    EXPECT_EQ(folders.SystemFolder(), env.Home().string() + "/.local/share/tastino/system/");
}

TEST(DesktopEntries, ExecIsQuotedAndEscaped)
{
    EXPECT_EQ(DesktopExecValue("/home/anna/Tastino/Tastino"), "\"/home/anna/Tastino/Tastino\"");
    // The path is wrapped in quotes. '$' and '"' get a backslash that is itself doubled by the
    // desktop file's string escaping, and '%' becomes "%%".
    EXPECT_EQ(DesktopExecValue("/home/a b/$x%\"q\""), "\"/home/a b/\\\\$x%%\\\\\"q\\\\\"\"");
    CTempEnvironment env("links");
    CDesktopEntryLinks links;
    ASSERT_TRUE(links.CreateLink((env.Root() / "Tastino").string(), "Tastino", "/opt/x/Tastino"));
    EXPECT_EQ(ReadAll(env.Root() / "Tastino.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Tastino\n"
              "Exec=\"/opt/x/Tastino\"\nTerminal=false\nCategories=Education;\n");
    // CreateLink fails when the folder for the link does not exist, rather than creating that
    // folder.
    EXPECT_FALSE(links.CreateLink((env.Root() / "no" / "such").string(), "x", "/x"));
    // With a comment and an icon.
    ASSERT_TRUE(links.CreateLink((env.Root() / "Lernen").string(), "Tastino", "/opt/x/Tastino",
                                 "Zehnfingersystem lernen", "/opt/x/image/tastino.png"));
    EXPECT_EQ(ReadAll(env.Root() / "Lernen.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Tastino\n"
              "Comment=Zehnfingersystem lernen\nIcon=/opt/x/image/tastino.png\n"
              "Exec=\"/opt/x/Tastino\"\nTerminal=false\nCategories=Education;\n");
}

TEST(FileVersionReader, FindsTheMarkedVersion)
{
    CTempEnvironment env("version");
    CMarkerVersionReader reader;
    std::string version;
    const std::string marker = kFileVersionMarker;
    struct Case
    {
        std::string content;
        bool found;
        const char* version;
    };
    const Case cases[] = {
        {Bytes(100, 'a') + marker + "5.0.0" + std::string(1, '\0') + "tail", true, "5.0.0"},
        // The bare marker (as the reader itself holds it) comes first and is passed over.
        {marker + std::string(1, '\0') + Bytes(50, 'b') + marker + "2.1" + std::string(1, '\0'),
         true, "2.1"},
        // Across the reader's chunk boundary.
        {std::string(65530, 'z') + marker + "12.34" + std::string(1, '\0'), true, "12.34"},
        {Bytes(1000, 'c'), false, ""},
        {marker + "1.2", false, ""}, // no terminating zero
    };
    for (const Case& c : cases) {
        WriteFile(env.Root() / "file.bin", c.content);
        // The string is cleared before each call, so a failing read is checked to leave it empty
        // instead of keeping the previous case's version.
        version.clear();
        EXPECT_EQ(reader.ReadFileVersion((env.Root() / "file.bin").string(), version), c.found);
        EXPECT_EQ(version, c.version);
    }
    EXPECT_FALSE(reader.ReadFileVersion((env.Root() / "missing").string(), version));
}

TEST(DelayedFileOps, DoneAtOnce)
{
    CTempEnvironment env("delayed");
    CImmediateFileOps ops;
    WriteFile(env.Root() / "a", "new");
    WriteFile(env.Root() / "b", "old");
    // ReplaceLater moves a over b at once: b gets a's content and a is gone, so NeedsRestart stays
    // false.
    EXPECT_TRUE(ops.ReplaceLater((env.Root() / "a").string(), (env.Root() / "b").string()));
    EXPECT_EQ(ReadAll(env.Root() / "b"), "new");
    EXPECT_FALSE(fs::exists(env.Root() / "a"));
    EXPECT_TRUE(ops.DeleteLater((env.Root() / "b").string()));
    EXPECT_FALSE(fs::exists(env.Root() / "b"));
    EXPECT_FALSE(ops.NeedsRestart());
}

TEST(AnsiText, WindowsCodePageToUtf8AndBack)
{
    // The literal is split after "\xF6\xDF" because a following 'e' would otherwise be read as one
    // more hex digit of the escape.
    const std::string ansi = "Gr\xF6\xDF" "e \xE4\xFC\xC4\xD6\xDC \x8A\x9A \xE8 \x80";
    const std::string utf8 = "Größe äüÄÖÜ Šš č €";
    EXPECT_EQ(AnsiToUtf8(ansi), utf8);
    EXPECT_EQ(Utf8ToAnsi(utf8), ansi);
    // Characters that the code page cannot hold become one '?' each, counted per character and not
    // per UTF-8 byte.
    EXPECT_EQ(Utf8ToAnsi("日本"), "??");
}
