/*
 * Checks how a path becomes a running desktop application: a MIME type is found from the name or
 * the content, a default application from the type, and an opener program then receives the path.
 * A private XDG tree feeds the resolver, the finder and the opener alike. The fixture's opener is
 * a small shell script that writes what it received to a record file, so a launch shows as that
 * file's content and a refusal as its absence. Openers outlive the call that starts them, so a
 * test waits for them before it reads the record. The shell mode is shared state, set before each
 * fixture test and put back after it.
 */
#include "platform/shell/content_opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "engine/core/log.h"
#include "platform/platform_test_folder.h"
#include "platform/shell/content_opener_error.h"
#include "platform/shell/default_application_finder.h"
#include "platform/shell/mime_type_resolver.h"
#include "platform/shell/shell.h"

namespace platform::shell {
namespace {

using namespace std::chrono_literals;
using engine::core::LogCapture;
using engine::core::LogLevel;
using platform_testing::PlatformTestFolder;

constexpr const char* GameDesktopFile =
    "[Desktop Entry]\nType=Application\nName=Game\nExec=game %f\n"
    "MimeType=application/x-test-addon;application/x-test-world;\n";

// A desktop of our own: XDG folders inside a temporary folder, so that what the machine has
// installed plays no part.
class XdgTree {
public:
    XdgTree() {
        _directories.dataHome = _folder / "data";
        _directories.dataDirs = {_folder / "system"};
        _directories.configHome = _folder / "config";
        _directories.configDirs = {_folder / "etc"};
        // Each line is weight:type:glob, with optional flags after the glob; cs makes it
        // case-sensitive. The weights and overlapping patterns are chosen so that one file name
        // can match two lines.
        Write("data/mime/globs2",
              "# comment\n"
              "50:application/x-test-addon:*.testaddon\n"
              "60:application/x-special:special.testaddon\n"
              "50:text/x-readme:README*:cs\n"
              "50:application/x-long:*.tar.gz\n"
              "50:application/x-short:*.gz\n"
              "50:application/x-test-world:*.testworld\n"
              "50:application/x-orphan:*.orphan\n"
              "0:application/x-hidden:__NOGLOBS__\n");
        // The __NOGLOBS__ line for the same type in the data home, which ranks above this folder,
        // cancels this glob, so hidden.hid gets no type although the pattern fits it.
        Write("system/mime/globs2", "50:application/x-hidden:*.hid\n");
    }

    // Tests pass nested paths such as bin/opener without making the folders first, and write some
    // paths twice to replace the earlier text.
    void Write(const std::string& relative, std::string_view text) {
        PlatformTestFolder::Write(_folder / relative, text);
    }
    const XdgDirectories& Directories() const { return _directories; }
    std::filesystem::path operator/(std::string_view name) const { return _folder / name; }

private:
    PlatformTestFolder _folder;
    XdgDirectories _directories;
};

// Weight is compared before length: special.testaddon fits a glob of weight 50 and one of weight
// 60, and 60 wins. For pack.tar.gz both *.tar.gz and *.gz weigh 50, so the longer pattern decides.
// MOD.TestAddon matches in spite of its case, but readme.md does not match the case-sensitive
// README*. An empty type means that no glob applies.
TEST(MimeTypeResolverTest, NamesMatchTheWeightiestThenLongestGlob) {
    XdgTree tree;
    MimeTypeResolver resolver(tree.Directories());
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"mod.testaddon", "application/x-test-addon"},
        {"MOD.TestAddon", "application/x-test-addon"},
        {"special.testaddon", "application/x-special"},
        {"README.md", "text/x-readme"},
        {"readme.md", ""},
        {"pack.tar.gz", "application/x-long"},
        {"pack.gz", "application/x-short"},
        {"hidden.hid", ""},
        {"unknown.bin", ""},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(resolver.TypeByName(expected.name), expected.type);
    }
}

TEST(MimeTypeResolverTest, WithoutAGlobTheContentDecides) {
    XdgTree tree;
    MimeTypeResolver resolver(tree.Directories());
    using namespace std::string_literals;
    // The s suffix keeps NUL bytes inside a literal: blob is four bytes long, where a conversion
    // from a plain C string would stop after two.
    const struct {
        const char* name;
        std::string bytes;
        const char* type;
    } cases[] = {
        {"a.mcaddon", "PK\x03\x04rest of a zip"s, "application/zip"},
        {"notes", "plain words\nand lines\n"s, "text/plain"},
        {"blob", "\x01\x02\0\xFF"s, "application/octet-stream"},
        {"empty", ""s, "application/x-zerosize"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.name);
        // TypeOf looks into the file when the name settles nothing, so the file has to exist,
        // unlike the bare names given to TypeByName.
        tree.Write(expected.name, expected.bytes);
        EXPECT_EQ(resolver.TypeOf(tree / expected.name), expected.type);
    }
}

// A listed default without a desktop file is passed over, so gone.desktop gives way to
// other.desktop. A desktop file in a sub-folder gets its id by turning the slash into a dash:
// vendor/tool.desktop is vendor-tool.desktop. The Hidden=true entry in the data home masks the
// system file of the same id, so the finder must not fall through to it.
TEST(DefaultApplicationFinderTest, FollowsTheAssociationRules) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::optional<std::string> expected;
    } cases[] = {
        {"declared by its desktop file",
         {{"data/applications/game.desktop", GameDesktopFile}},
         "game.desktop"},
        {"first installed default wins",
         {{"data/applications/game.desktop", GameDesktopFile},
          {"system/applications/other.desktop", "[Desktop Entry]\nType=Application\n"},
          {"config/mimeapps.list",
           "[Default Applications]\napplication/x-test-addon=gone.desktop;other.desktop;\n"}},
         "other.desktop"},
        {"desktop-specific list first",
         {{"data/applications/game.desktop", GameDesktopFile},
          {"data/applications/other.desktop", "[Desktop Entry]\nType=Application\n"},
          {"config/mimeapps.list",
           "[Default Applications]\napplication/x-test-addon=game.desktop\n"},
          {"config/gnome-mimeapps.list",
           "[Default Applications]\napplication/x-test-addon=other.desktop\n"}},
         "other.desktop"},
        {"sub-folder ids",
         {{"system/applications/vendor/tool.desktop", "[Desktop Entry]\nType=Application\n"},
          {"etc/mimeapps.list",
           "[Added Associations]\napplication/x-test-addon=vendor-tool.desktop;\n"}},
         "vendor-tool.desktop"},
        {"declared by the mime cache",
         {{"system/applications/cached.desktop", "[Desktop Entry]\nType=Application\n"},
          {"system/applications/mimeinfo.cache",
           "[MIME Cache]\napplication/x-test-addon=cached.desktop;\n"}},
         "cached.desktop"},
        {"removed association",
         {{"data/applications/game.desktop", GameDesktopFile},
          {"config/mimeapps.list",
           "[Removed Associations]\napplication/x-test-addon=game.desktop;\n"}},
         std::nullopt},
        {"hidden desktop file",
         {{"data/applications/game.desktop", "[Desktop Entry]\nHidden=true\n"},
          {"system/applications/game.desktop", GameDesktopFile}},
         std::nullopt},
        {"nothing installed", {}, std::nullopt},
    };
    for (const auto& scenario : cases) {
        SCOPED_TRACE(scenario.name);
        // A new tree for each scenario, so that desktop files and lists from one cannot answer for
        // the next.
        XdgTree tree;
        for (const auto& [path, text] : scenario.files) {
            tree.Write(path, text);
        }
        XdgDirectories directories = tree.Directories();
        // The desktop's name is the prefix of its own list, so this makes gnome-mimeapps.list
        // count, ahead of the plain mimeapps.list.
        directories.currentDesktops = {"gnome"};
        EXPECT_EQ(DefaultApplicationFinder(directories).Find("application/x-test-addon"),
                  scenario.expected);
    }
}

class ContentOpenerTest : public ::testing::Test {
protected:
    // The order matters: the script's text contains the record path, and Configure needs the
    // opener path that MakeOpener sets.
    void SetUp() override {
        Shell::SetMode(ShellMode::Launch);
        _tree.Write("data/applications/game.desktop", GameDesktopFile);
        _record = _tree / "opener-record";
        // The script writes the number of its arguments on the first line and then the first
        // argument without a line end. The record path stands in single quotes there, so the
        // temporary folder's path must not contain one.
        MakeOpener("printf '%s\\n' \"$#\" > '" + _record.string() + "'\n" +
                   "printf '%s' \"$1\" >> '" + _record.string() + "'\n");
        _opener.Configure({_openerPath.string(), _tree.Directories()});
    }
    // Waiting here keeps a script from still writing into the tree while the tree is being
    // destroyed, and fails a test whose opener hangs.
    void TearDown() override {
        EXPECT_TRUE(_opener.WaitForOpeners(10s));
        Shell::SetMode(ShellMode::Auto);
    }

    // The path is the same on each call, so a test can swap the script after SetUp without
    // configuring the opener again. The file needs its execute bit to be started as a program.
    void MakeOpener(const std::string& body) {
        _openerPath = _tree / "bin" / "opener";
        _tree.Write("bin/opener", "#!/bin/sh\n" + body);
        ::chmod(_openerPath.c_str(), 0755);
    }

    XdgTree _tree;
    std::filesystem::path _record;
    std::filesystem::path _openerPath;
    // Declared after the tree, so it is destroyed before the folders it was configured with.
    ContentOpener _opener;
};

TEST_F(ContentOpenerTest, TypeWithoutAnApplicationIsTheNotInstalledFailure) {
    _tree.Write("mods/lonely.orphan", "data");
    try {
        _opener.Open(_tree / "mods/lonely.orphan");
        FAIL() << "opened without an application";
    } catch (const ContentOpenerError& error) {
        // This name in the message is what tells a missing application from the other failures,
        // which are checked not to contain it.
        EXPECT_NE(std::string(error.what()).find("ActivityNotFoundException"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("application/x-orphan"), std::string::npos);
    }
    EXPECT_TRUE(_opener.OpenedPaths().empty());
    EXPECT_FALSE(std::filesystem::exists(_record));
}

TEST_F(ContentOpenerTest, PathWithSpacesAndQuotesReachesTheOpenerAsOneArgument) {
    // Both kinds of quotes, command substitutions, a semicolon and an ampersand: a shell that
    // parsed this text would split it or run the touch commands.
    const std::string name = "it's a \"mod\" $(touch pwned); `touch pwned2` & x.testaddon";
    const auto path = _tree / "cache dir" / name;
    _tree.Write("cache dir/" + name, "zip");

    _opener.Open(path);
    ASSERT_TRUE(_opener.WaitForOpeners(10s));
    // The leading 1 shows that the spaces did not split the path, and the rest that it arrived
    // unchanged.
    EXPECT_EQ(PlatformTestFolder::Read(_record), "1\n" + path.string());
    EXPECT_EQ(_opener.OpenedPaths(), std::vector<std::string>{path.string()});
    EXPECT_FALSE(std::filesystem::exists(_tree / "cache dir" / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// The app ignores SIGPIPE for its network and holds descriptors without close-on-exec: the
// opener must inherit neither.
TEST_F(ContentOpenerTest, OpenerStartsWithoutOurDescriptorsOrIgnoredSignals) {
    _tree.Write("mods/world.testworld", "zip");
    // High, so that no descriptor the shell opens for itself can take its number.
    const int opened = ::open((_tree / "mods/world.testworld").c_str(), O_RDONLY);
    // F_DUPFD returns the lowest free descriptor from 200 up and leaves close-on-exec off, so the
    // copy would reach the opener if nothing closed it.
    const int inherited = ::fcntl(opened, F_DUPFD, 200);
    ::close(opened);
    ASSERT_GE(inherited, 200);
    // An ignored signal stays ignored across exec, whereas a handler would be reset, so SIG_IGN is
    // the case that can leak.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    // $$ is the script's own process, so both lines inspect what the opener itself was started
    // with.
    MakeOpener("grep '^SigIgn:' /proc/$$/status > '" + _record.string() + "'\n" +
               "if [ -e /proc/$$/fd/" + std::to_string(inherited) + " ]; then echo leaked >> '" +
               _record.string() + "'; fi\n");

    _opener.Open(_tree / "mods/world.testworld");
    ASSERT_TRUE(_opener.WaitForOpeners(10s));
    // Restored only after the opener has finished, since it must be started while the signal is
    // ignored and the descriptor open.
    std::signal(SIGPIPE, previous);
    ::close(inherited);

    const std::string record = PlatformTestFolder::Read(_record);
    ASSERT_TRUE(record.starts_with("SigIgn:")) << record;
    // Seven characters are cut off for "SigIgn:", and the rest is a hexadecimal mask in which
    // signal n is bit n - 1. SIGPIPE is 13 on Linux, so the bit tested is 0x1000.
    const unsigned long long ignored = std::stoull(record.substr(7), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << record;
    EXPECT_EQ(record.find("leaked"), std::string::npos) << record;
}

TEST_F(ContentOpenerTest, OtherFailuresHaveMessagesOfTheirOwn) {
    _tree.Write("mods/world.testworld", "zip");
    // The name gives a type that has an application, so only its being a folder can make the
    // opening fail.
    std::filesystem::create_directories(_tree / "mods" / "folder.testaddon");
    const struct {
        const char* name;
        std::filesystem::path path;
        std::string opener;
    } cases[] = {
        {"relative path", "mods/world.testworld", _openerPath},
        {"missing file", _tree / "mods/gone.testaddon", _openerPath},
        {"a folder", _tree / "mods/folder.testaddon", _openerPath},
        {"no opener program", _tree / "mods/world.testworld", (_tree / "bin/missing").string()},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        _opener.Configure({failure.opener, _tree.Directories()});
        try {
            _opener.Open(failure.path);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no failure";
        } catch (const ContentOpenerError& error) {
            EXPECT_EQ(std::string(error.what()).find("ActivityNotFoundException"),
                      std::string::npos)
                << error.what();
        }
    }
    EXPECT_TRUE(_opener.OpenedPaths().empty());
}

// The catalogue's file must never become a program the desktop runs: by its type, or by its first
// bytes under a content kind's name, even when an application is registered for it.
TEST_F(ContentOpenerTest, AFileTheSystemWouldRunIsRefusedWhateverItsName) {
    using namespace std::string_literals;
    // Replaces the tree's own globs, so that .sh and .desktop names get types the system would
    // run.
    _tree.Write("data/mime/globs2",
                "50:application/x-test-addon:*.testaddon\n"
                "50:application/x-shellscript:*.sh\n"
                "50:application/x-desktop:*.desktop\n");
    // With an application registered for both types, a refusal cannot come from a missing one.
    _tree.Write("data/applications/runner.desktop",
                "[Desktop Entry]\nType=Application\nName=Runner\nExec=sh %f\n"
                "MimeType=application/x-shellscript;application/x-desktop;\n");
    const struct {
        const char* name;
        // The ELF literal is split because the E would otherwise be read as another hexadecimal
        // digit of \x7F. In entry.testaddon the group header follows a blank line and a comment,
        // so a look at the first line alone would miss it.
        std::string bytes;
    } cases[] = {
        {"run.sh", "echo hello\n"s},
        {"launcher.desktop", "anything\n"s},
        {"script.testaddon", "#!/bin/sh\necho hello\n"s},
        {"program.testaddon",
         "\x7F"
         "ELF\x02\x01\x01"s},
        {"entry.testaddon", "\n# a comment\n[Desktop Entry]\nExec=sh -c x\n"s},
        {"package.testaddon", "!<arch>\ndebian-binary   1\n"s},
        {"rpm.testaddon", "\xED\xAB\xEE\xDB\x03\x00"s},
        {"setup.testaddon", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s},
        {"setup2.testaddon", "MZ\x90\x00"s},
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(file.name);
        _tree.Write(std::string("mods/") + file.name, file.bytes);
        try {
            _opener.Open(_tree / "mods" / file.name);
            ADD_FAILURE() << "handed over";
        } catch (const ContentOpenerError& error) {
            EXPECT_NE(std::string(error.what()).find("which the system would run"),
                      std::string::npos)
                << error.what();
            EXPECT_EQ(std::string(error.what()).find("ActivityNotFoundException"),
                      std::string::npos);
        }
    }
    EXPECT_TRUE(_opener.OpenedPaths().empty());
    // Has to come before the zip is opened below, because that launch writes the record.
    EXPECT_FALSE(std::filesystem::exists(_record));
    // A zip under a content kind's name still goes to its application.
    _tree.Write("mods/pack.testaddon", "PK\x03\x04rest of a zip"s);
    _opener.Open(_tree / "mods/pack.testaddon");
    EXPECT_EQ(_opener.OpenedPaths(),
              std::vector<std::string>{(_tree / "mods/pack.testaddon").string()});
}

TEST_F(ContentOpenerTest, OpenerThatFailsLaterIsLogged) {
    MakeOpener("exit 4\n");
    _tree.Write("mods/world.testworld", "zip");
    // Must exist before the opener starts, since the failure is logged after Open has already
    // returned normally.
    LogCapture log;
    _opener.Open(_tree / "mods/world.testworld");
    ASSERT_TRUE(_opener.WaitForOpeners(10s));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "exit status 4"), 1u);
}

TEST_F(ContentOpenerTest, RecordingModeStartsNothing) {
    Shell::SetMode(ShellMode::Record);
    _tree.Write("mods/a.testaddon", "zip");
    _opener.Open(_tree / "mods/a.testaddon");
    EXPECT_EQ(_opener.OpenedPaths(),
              std::vector<std::string>{(_tree / "mods/a.testaddon").string()});
    // Nothing is running, so the wait succeeds; had a script been started after all, it would have
    // finished before the record is looked for.
    EXPECT_TRUE(_opener.WaitForOpeners(10s));
    EXPECT_FALSE(std::filesystem::exists(_record));
}

// What the app reaches: the desktop opener unless a test put its own in place.
TEST(ContentOpenerInstanceTest, ReplacementIsUsedUntilReset) {
    struct Refusing : IContentOpener {
        void Open(const std::filesystem::path&) override { throw ContentOpenerError("refused"); }
    };
    ContentOpener::SetInstance(std::make_shared<Refusing>());
    EXPECT_THROW(ContentOpener::Instance().Open("/x"), ContentOpenerError);
    // A null instance brings the desktop opener back, which also keeps the refusing one from
    // reaching later tests. Comparing addresses shows that it is the same object and not an equal
    // one.
    ContentOpener::SetInstance(nullptr);
    EXPECT_EQ(&ContentOpener::Instance(), &ContentOpener::Desktop());
}

}  // namespace
}  // namespace platform::shell
