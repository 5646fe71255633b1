#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ads/i_ads.h"
#include "ads/i_banner.h"

namespace ads::testing {

// An adapter whose state the test sets; it writes what was asked of it into a shared journal
// and answers a show only when the test says so.
class FakeAds : public IAds {
public:
    FakeAds(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}

    bool isLoaded = false;

    bool IsLoaded() const override { return isLoaded; }
    void LoadAd() override { _journal.push_back(_name + " load"); }
    void ShowAd(AdsResultAction resultAction) override {
        _journal.push_back(_name + " show");
        _pending = std::move(resultAction);
    }
    // The outcome of the show under way.
    void Report(AdsResult result) {
        AdsResultAction action = std::move(_pending);
        _pending = nullptr;
        action(result);
    }

private:
    std::string _name;
    std::vector<std::string>& _journal;
    AdsResultAction _pending;
};

class FakeBanner : public IBanner {
public:
    engine::core::Event<IBanner&>& OnLoadedEvent() override { return _onLoaded; }
    void Show() override { ++showCount; }
    void Hide() override { ++hideCount; }
    void Load() { _onLoaded.Raise(*this); }

    int showCount = 0;
    int hideCount = 0;

private:
    engine::core::Event<IBanner&> _onLoaded;
};

}  // namespace ads::testing
