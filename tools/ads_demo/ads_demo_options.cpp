/*
 * Reads the demo's command-line options into the settings of the two ad networks. Consume goes
 * through the arguments once, applies the options it knows and leaves the others for its caller.
 * Number checks numeric values, and ForEveryFormat spreads one setting over the ad formats of both
 * networks. A refused value is thrown as invalid_argument, which Consume turns into false and a
 * message.
 */
#include "tools/ads_demo/ads_demo_options.h"

#include <cstdlib>
#include <stdexcept>

namespace tools::ads_demo {

namespace {

using platform::ads_sdk::AdFormatSettings;

// Every format of both networks at once.
template <class Change>
void ForEveryFormat(AdsDemoOptions& options, Change change) {
    // Pointers, so that change() writes to the options themselves and not to copies. A format left
    // out of this list would keep its default under --fill and --latency.
    for (AdFormatSettings* format :
         {&options.admob.banner, &options.admob.interstitial, &options.admob.rewarded,
          &options.admob.native, &options.tessel.banner, &options.tessel.interstitial,
          &options.tessel.rewarded}) {
        change(*format);
    }
}

double Number(const std::string& option, const std::string& text) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it cannot use, so the count read must match the text:
    // "0.5x" reads 3 of 4 characters and is refused. For "abc" it throws, used is 0 against 3, and
    // the same message follows.
    if (used != text.size() || value < 0) {
        throw std::invalid_argument(option + " needs a number of at least 0, not '" + text + "'");
    }
    return value;
}

}  // namespace

std::string AdsDemoOptions::Usage() {
    return "  --assets-dir DIR      the packaged asset folder (default: $ADDON_ASSETS_DIR or\n"
           "                        the source tree's assets/)\n"
           "  --ads-settings FILE   an ad settings asset instead of settings/ads.json\n"
           "  --fill RATE           share of loads that get an ad, 0..1 (default 1)\n"
           "  --latency SECONDS     seconds from a load to its outcome (default 0.3)\n"
           "  --fail-loads          every load fails with a network error\n"
           "  --fail-shows          every interstitial and video fails to show\n"
           "  --fail-start          both networks fail to start\n"
           "  --reward-seconds S    how long a rewarded video runs (default 5)\n"
           "  --language CODE       the language of the house ads (en, ru, pt, es)\n"
           "  --help                this text\n";
}

bool AdsDemoOptions::Consume(std::vector<std::string>& args, std::string* error) {
    std::vector<std::string> rest;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& option = args[i];
            // Moves i on to the value, so the loop does not take it for an option; call it once
            // per option. The option reference still names the option itself, so messages stay
            // right.
            auto value = [&]() -> std::string {
                if (i + 1 >= args.size()) {
                    throw std::invalid_argument(option + " needs a value");
                }
                return args[++i];
            };
            if (option == "--assets-dir") {
                assetsDir = value();
            } else if (option == "--ads-settings") {
                adsSettingsFile = value();
            } else if (option == "--fill") {
                auto rate = static_cast<float>(Number(option, value()));
                ForEveryFormat(*this, [rate](AdFormatSettings& format) { format.fillRate = rate; });
            } else if (option == "--latency") {
                double latency = Number(option, value());
                ForEveryFormat(*this, [latency](AdFormatSettings& format) {
                    format.loadLatencySeconds = latency;
                });
            } else if (option == "--fail-loads") {
                ForEveryFormat(*this,
                               [](AdFormatSettings& format) { format.isLoadFailing = true; });
            } else if (option == "--fail-shows") {
                ForEveryFormat(*this,
                               [](AdFormatSettings& format) { format.isShowFailing = true; });
            } else if (option == "--fail-start") {
                admob.isInitializationFailing = true;
                tessel.isInitializationFailing = true;
            } else if (option == "--reward-seconds") {
                double seconds = Number(option, value());
                admob.rewardedVideoSeconds = seconds;
                tessel.rewardedVideoSeconds = seconds;
            } else if (option == "--language") {
                admob.languageCode = value();
                tessel.languageCode = admob.languageCode;
            } else {
                // Unknown arguments, --help among them, keep their order for the caller.
                rest.push_back(option);
            }
        }
    } catch (const std::invalid_argument& failure) {
        *error = failure.what();
        return false;
    }
    // Reached only on success: after a refused value args is as it was, though the options before
    // it have already been applied.
    args = std::move(rest);
    return true;
}

}  // namespace tools::ads_demo
