#pragma once

#include "engine/core/event.h"

namespace ads {

// One banner adapter of one network. Its banner stays hidden when it loads; OnLoadedEvent
// (with the adapter) tells the banner mediation, which shows the first one.
class IBanner {
public:
    virtual ~IBanner() = default;

    virtual engine::core::Event<IBanner&>& OnLoadedEvent() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace ads
