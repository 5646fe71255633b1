// addon-catalogue: the app on the desktop. Parses the command line, puts the folders, the log,
// the reports, the network and the stored settings in place, builds the start scene and runs
// the frames until the window closes or the automation ends.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/page_stack.h"
#include "app/ui_base_page.h"
#include "catalogue/bucket_data.h"
#include "catalogue/folder_to_save.h"
#include "catalogue/index_signature_error.h"
#include "engine/automation/app_host.h"
#include "engine/automation/host_options.h"
#include "engine/core/analytics.h"
#include "engine/core/app_context.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/task_extensions.h"
#include "engine/math/rect.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "loaders/cache_limit.h"
#include "loaders/temporary_file_sweep.h"
#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/house_ad_library.h"
#include "platform/shell/shell.h"
#include "platform/shell/system_message_box.h"
#include "platform/storage/app_folder_options.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/stored_settings.h"
#include "platform/web/web_client.h"
#include "startup/app_scene.h"
#include "startup/application_starter.h"
#include "widgets/ui_sprites.h"

namespace {

namespace fs = std::filesystem;
using engine::core::LogLevel;

// Shown in the usage text, version line and error prefixes, and sent as the first half of the user
// agent.
constexpr const char* kProgram = "addon-catalogue";

// What the command line asked for, apart from the options HostOptions takes. An empty list, empty
// path or unset optional means the option was not given, and the code that applies it then falls
// back to its default. Filling this struct changes nothing else; ConfigureServices and main put
// the values into effect.
struct AppOptions {
    std::vector<std::string> bucketUrls;
    std::vector<catalogue::IndexPublicKey> bucketKeys;
    bool isPackaged = false;
    platform::storage::AppFolderOptions folders;
    fs::path adsSettingsFile;
    fs::path logFile;
    LogLevel logLevel = LogLevel::Info;
    bool isRecordingShell = false;
    // In bytes, although the option is given in megabytes; ParseAppOptions converts it.
    std::optional<int64_t> cacheLimitBytes;
    std::optional<engine::math::Rect> safeArea;
    bool isHelp = false;
    bool isVersion = false;
};

// The caller picks the stream: standard output when help was asked for, standard error after a bad
// command line. The host's own options are spliced into the middle, since HostOptions parses and
// describes them itself. An option added to ParseAppOptions needs its entry here by hand.
void PrintUsage(std::ostream& out) {
    out << "usage: " << kProgram << " [OPTIONS]\n\n"
        << "Browses the add-on catalogue of a content bucket.\n\n"
        << "  --bucket-url URL      the content bucket's base address (default: the packaged\n"
           "                        settings/bucket.json); repeatable: mirrors, in order\n"
           "  --bucket-key KEY      a minisign public key (\"RW...\") that may sign the\n"
           "                        catalogue index; repeatable, in place of the packaged\n"
           "                        settings/bucket.json \"PublicKeys\"\n"
           "  --packaged            the catalogue packaged in the asset folder, not the bucket\n"
           "  --cache-dir DIR       downloaded files (default $XDG_CACHE_HOME/addon-catalogue)\n"
           "  --cache-limit MB      keep the cached pictures and texts under MB megabytes\n"
           "                        (default: the stored setting, else 500); item files\n"
           "                        are never removed by it\n"
           "  --data-dir DIR        stored settings, log and reports (default\n"
           "                        $XDG_DATA_HOME/addon-catalogue)\n"
           "  --assets-dir DIR      the packaged asset folder (default: assets/ beside the\n"
           "                        program, else ../share/addon-catalogue from it, else\n"
           "                        assets/ above it)\n"
        << engine::automation::HostOptions::Usage()
        << "  --ads-settings FILE   an ad settings asset instead of settings/ads.json\n"
           "  --log-file FILE       the log file (default <data dir>/addon-catalogue.log)\n"
           "  --log-level LEVEL     info, error or exception: the least that is written\n"
           "  --safe-area X,Y,W,H   simulate a notch: the safe area in window pixels, origin at\n"
           "                        the bottom-left\n"
           "  --record-shell        record opened addresses and message boxes instead of\n"
           "                        showing them (test runs on a virtual display)\n"
           "  --help                this text\n"
           "  --version             the program's version\n";
}

// The match is exact and case-sensitive, so "Info" gives none and the caller reports the error.
std::optional<LogLevel> ParseLevel(const std::string& text) {
    if (text == "info") {
        return LogLevel::Info;
    }
    if (text == "error") {
        return LogLevel::Error;
    }
    if (text == "exception") {
        return LogLevel::Exception;
    }
    return std::nullopt;
}

// "X,Y,W,H" in pixels; none for anything else (a negative size among it).
std::optional<engine::math::Rect> ParseSafeArea(const std::string& text) {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    // Catches text after the fourth number. "0,40,800,600" fills four fields and passes;
    // "0,40,800,600px" also fills tail, which makes five, and "0,40,800" stops at three, so both
    // are refused. The origin may be 0, but a width or height of 0 is not accepted.
    char tail = 0;
    if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &x, &y, &width, &height, &tail) != 4 || x < 0 ||
        y < 0 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return engine::math::Rect(x, y, width, height);
}

// False with the reason in *error for an unknown option or a missing value.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& options,
                     std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Fetches the argument after the current option and moves i onto it, so the loop does not
        // read the value as an option of its own. The next argument is taken whatever it looks
        // like: "--cache-dir --packaged" names a folder called "--packaged". With nothing left it
        // writes the reason and returns false, which each caller passes straight on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                *error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        // The flag is just noted and parsing goes on, so an unknown option later in the line still
        // fails even when help was requested.
        if (arg == "--help" || arg == "-h") {
            options.isHelp = true;
        } else if (arg == "--version") {
            options.isVersion = true;
        } else if (arg == "--packaged") {
            options.isPackaged = true;
        } else if (arg == "--record-shell") {
            options.isRecordingShell = true;
        } else if (arg == "--bucket-url") {
            if (!value(text)) {
                return false;
            }
            // Addresses and keys pile up in the order given; for the other options that take a
            // value, the last one given wins.
            options.bucketUrls.push_back(text);
        } else if (arg == "--bucket-key") {
            if (!value(text)) {
                return false;
            }
            // Parse reports a malformed key by throwing. It is turned into this function's
            // false-and-reason form here, so main handles it like any other bad option.
            try {
                options.bucketKeys.push_back(catalogue::IndexPublicKey::Parse(text));
            } catch (const catalogue::IndexSignatureError& failure) {
                *error = "--bucket-key '" + text + "': " + failure.what();
                return false;
            }
        } else if (arg == "--cache-dir" || arg == "--data-dir" || arg == "--assets-dir" ||
                   arg == "--ads-settings" || arg == "--log-file") {
            if (!value(text)) {
                return false;
            }
            // These five options differ only in where the path goes. The last branch takes
            // whatever is left, which is --log-file, so an option added to the outer condition
            // needs its own branch before it.
            fs::path path = text;
            if (arg == "--cache-dir") {
                options.folders.cacheDir = path;
            } else if (arg == "--data-dir") {
                options.folders.dataDir = path;
            } else if (arg == "--assets-dir") {
                options.folders.assetsDir = path;
            } else if (arg == "--ads-settings") {
                options.adsSettingsFile = path;
            } else {
                options.logFile = path;
            }
        } else if (arg == "--safe-area") {
            if (!value(text)) {
                return false;
            }
            // Assigned before it is checked: a refused text leaves the field unset, but the whole
            // parse fails then and the options go unused.
            options.safeArea = ParseSafeArea(text);
            if (!options.safeArea) {
                *error = "--safe-area takes X,Y,W,H in pixels, not '" + text + "'";
                return false;
            }
        } else if (arg == "--cache-limit") {
            if (!value(text)) {
                return false;
            }
            int64_t megabytes = 0;
            const auto [end, failure] =
                std::from_chars(text.data(), text.data() + text.size(), megabytes);
            // from_chars stops at the first character that is no digit, so the end has to be
            // compared too: "500" is accepted, while "500MB" and "12.5" stop early and are
            // refused. A number too large for int64_t comes back as a failure, and 0 or a negative
            // one falls below the minimum of 1.
            if (failure != std::errc() || end != text.data() + text.size() || megabytes < 1 ||
                megabytes > 1000 * 1000) {
                *error = "--cache-limit takes megabytes, a whole number from 1 to 1000000, not '" +
                         text + "'";
                return false;
            }
            options.cacheLimitBytes = megabytes * loaders::CacheLimit::BytesPerMegabyte;
        } else if (arg == "--log-level") {
            if (!value(text)) {
                return false;
            }
            std::optional<LogLevel> level = ParseLevel(text);
            if (!level) {
                *error = "--log-level takes info, error or exception, not '" + text + "'";
                return false;
            }
            options.logLevel = *level;
        } else {
            *error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

// Folders, log, reports, network and settings, before anything reads them.
void ConfigureServices(const AppOptions& options) {
    auto& folders = platform::storage::AppFolders::Instance();
    // Has to come first: the data and assets folders asked for below, and through them the log,
    // the reports and the house ads, depend on this configuration.
    folders.Configure(options.folders);
    fs::path data = folders.DataFolder();
    // The log file can be moved on its own with --log-file; the reports file next to it stays in
    // the data folder.
    engine::core::Log::SetFile(options.logFile.empty() ? data / "addon-catalogue.log"
                                                       : options.logFile);
    engine::core::Log::SetMinimumLevel(options.logLevel);
    engine::core::Analytics::SetFile(data / "analytics.jsonl");
    // The ad stand-ins draw their house ads from the packaged folder wherever we were started.
    platform::ads_sdk::HouseAdLibrary::SetFolder(folders.AssetsFolder() / "ads");
    // Decoded while the catalogue loads, not in the frame where the first ad fills.
    engine::core::TaskExtensions::DontIgnoreException(
        platform::ads_sdk::HouseAdLibrary::DecodePicturesAhead());

    // The current settings are taken as a copy, changed in one field and handed back, so every
    // other network setting keeps its value.
    platform::web::WebClientSettings web = platform::web::WebClient::Instance().Settings();
    web.userAgent = std::string(kProgram) + "/" + ADDON_VERSION;
    platform::web::WebClient::Instance().Configure(web);

    // An empty list means the option was not given. The setter is skipped then, which leaves the
    // packaged settings file in charge; the keys below work the same way.
    if (!options.bucketUrls.empty()) {
        catalogue::BucketData::SetBucketUrls(options.bucketUrls);
    }
    if (!options.bucketKeys.empty()) {
        catalogue::BucketData::SetPublicKeys(options.bucketKeys);
    }
    if (options.isRecordingShell) {
        platform::shell::Shell::SetMode(platform::shell::ShellMode::Record);
    }
    // Passed on even when unset, unlike the lists above: no value means no override, and the
    // stored setting or the default applies.
    loaders::CacheLimit::SetLimitOverride(options.cacheLimitBytes);
    // Opened now, in the data folder just configured.
    platform::storage::StoredSettings::Instance();
    // Killed or crashed runs leave their downloads' temporary files behind.
    loaders::TemporaryFileSweep::StartOnWorker(catalogue::FolderToSave::FolderPath());
}

// A bad key in the packaged setting stops the start with the file named, before a window opens,
// rather than when the catalogue is first fetched. A missing settings file is left to the
// address's own check, which names it when the bucket is used.
bool CheckBucketKeys(const AppOptions& options) {
    try {
        // Keys from the command line make the settings file unnecessary, so its existence matters
        // only without them. Calling PublicKeys is the check itself: a malformed key throws and
        // ends in the handler below, as does an error while looking for the file. An empty key
        // list is no failure; it just logs nothing.
        if (!options.bucketKeys.empty() || fs::exists(catalogue::BucketData::SettingsFile())) {
            const std::vector<catalogue::IndexPublicKey> keys = catalogue::BucketData::PublicKeys();
            if (!keys.empty()) {
                std::string ids;
                for (const catalogue::IndexPublicKey& key : keys) {
                    // The separator goes before every id but the first, so two keys read "A, B".
                    ids += (ids.empty() ? "" : ", ") + key.KeyIdText();
                }
                engine::core::Log::Info("catalogue signing keys: " + ids);
            }
        }
    } catch (const std::exception& failure) {
        // Written to both places: the terminal for whoever started the program, the log for later.
        // The log file is already set, because ConfigureServices runs before this check.
        std::cerr << kProgram << ": " << failure.what() << "\n";
        engine::core::Log::Exception(failure);
        return false;
    }
    return true;
}

}  // namespace

// Exit codes: 2 for a command line that cannot be parsed, 1 when the start fails, 0 after --help
// or --version, and otherwise whatever the host's run returns.
int main(int argc, char** argv) {
    // Every app-wide and engine-wide object of this run lives in these two and goes with them,
    // before static destruction: the engine first (its scene and workers use the app's objects),
    // then the app's (its network and ad threads stop there).
    engine::core::AppContext appContext;
    engine::core::EngineContext engineContext;
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::automation::HostOptions hostOptions;
    std::string error;
    AppOptions options;
    // The order counts. ParseAppOptions refuses every option it does not know, so the host has to
    // take its own out of args first. If the host already fails, the second parser is not run and
    // error keeps the host's reason.
    if (!hostOptions.Consume(args, &error) || !ParseAppOptions(args, options, &error)) {
        std::cerr << kProgram << ": " << error << "\n\n";
        PrintUsage(std::cerr);
        return 2;
    }
    // Answered before ConfigureServices, so asking for help or the version opens no log, settings
    // or window. With both flags given, help wins.
    if (options.isHelp) {
        PrintUsage(std::cout);
        return 0;
    }
    if (options.isVersion) {
        std::cout << kProgram << " " << ADDON_VERSION << "\n";
        return 0;
    }

    // Comes before the key check, which reads the keys handed over here and logs its result.
    ConfigureServices(options);
    if (!CheckBucketKeys(options)) {
        return 1;
    }
    engine::core::Log::Info(std::string(kProgram) + " " + ADDON_VERSION + " starting");
    // Started after the key check, so a bad signing key ends the program before any transfer
    // begins. With --packaged the catalogue comes from the asset folder and there is nothing to
    // fetch.
    if (!options.isPackaged) {
        // The index's transfer runs while the window and the scene are made.
        startup::ApplicationStarter::LoadCatalogueAhead();
    }
    engine::automation::AppHost host(hostOptions);
    // On failure the reason arrives in error. The scene does not exist yet, so no TearDown is
    // needed before returning.
    if (!host.Open(&error)) {
        std::cerr << kProgram << ": " << error << "\n";
        return 1;
    }
    // From now on the system dialog is drawn inside the window, above every canvas.
    platform::shell::SystemMessageBox::SetIsDrawnInApp(true);
    if (options.safeArea) {
        engine::render::Screen::Instance().SetSafeAreaOverride(options.safeArea);
    }
    startup::AppSceneOptions sceneOptions;
    sceneOptions.isLoadingPackagedCatalogue = options.isPackaged;
    sceneOptions.adsSettingsFile = options.adsSettingsFile;
    // Build may throw halfway, so the handler tears down whatever was already made. The host is
    // still alive at that point, as it is destroyed only when main returns.
    try {
        startup::AppScene::Build(sceneOptions);
    } catch (const std::exception& failure) {
        std::cerr << kProgram << ": " << failure.what() << "\n";
        engine::core::Log::Exception(failure);
        startup::AppScene::TearDown();
        return 1;
    }
    // Blocks until the run is over. The code is kept in a variable because the scene has to be
    // torn down before main returns and the host and both contexts go.
    int exitCode = host.Run();
    startup::AppScene::TearDown();
    return exitCode;
}
