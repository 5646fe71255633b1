#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace ads {
class AdsController;
}

namespace app {

// Starts the app once before the first frame: the consent page first when a network still
// needs a choice (the road waits for its accept button), then the ads, the start loading page
// over the catalogue index load, the catalogue store filled from the index and the main menu.
class ApplicationStarter : public engine::scene::Component {
public:
    // Scene-set.
    engine::scene::ObjectRef<ads::AdsController> adsController;
    // Scene-set (--packaged): the index from the packaged asset folder instead of the server.
    bool isLoadingPackagedCatalogue = false;

    void StartLoadingAddonPageDataFromServer();
    void StartLoadingAddonPageDataLocal();

protected:
    void Start() override;

private:
    // The loading step the consent decision leads to.
    void StartLoading();
    void ShowMainMenu();
};

}  // namespace app
