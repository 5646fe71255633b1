#pragma once

#include <cstdint>
#include <list>
#include <utility>

#include "ads/native/native_components_container.h"
#include "pages/addons_list/addons_list_dynamic_scroll_rect.h"

namespace pages::addons_list {

// The addons list with a native ad after every fifth card: the ad with key k sits between the
// cards of indices k − 1 and k (k = 5, 10, 15, …), on the way down and on the way back up alike.
// An ad place is taken from the native pool when its card before it is attached and given back
// when that card is detached; without a place to give (no native pool) the list just has none.
// Attached ads are named "AddonsListNative_<k>". An ad attached at the end goes right after its
// card, so that the page's end-of-list spinner stays the content's last child. With cards in rows
// the ad follows the row of its card (the last row of that run of five).
class AddonsListDynamicScrollRectWithNative : public AddonsListDynamicScrollRect {
public:
    static constexpr int32_t CardsBetweenNatives = 5;

    using NativeWithKey = std::pair<int32_t, ads::native::NativeComponentsContainer*>;

    // The base reset, then every attached ad back to the native pool, in display order.
    void ToBaseState() override;

    const std::list<NativeWithKey>& NativeInUse() const { return _nativeInUse; }

protected:
    void AddFirst() override;
    void AddLast() override;
    void RemoveFirst() override;
    void RemoveLast() override;
    // In rows, each run of five cards has rows of its own, so that an ad stands between them.
    int32_t GroupSize() const override { return CardsBetweenNatives; }
    void DetachAll() override;

private:
    void FreeNatives();
    static bool IsNativeAfter(int32_t cardIndex) {
        return (cardIndex + 1) % CardsBetweenNatives == 0;
    }
    // A place from the native pool, or null when there is no pool.
    ads::native::NativeComponentsContainer* GetFreeNative(int32_t key);
    void RemoveNativeByIndex(int32_t index);

    std::list<NativeWithKey> _nativeInUse;
};

}  // namespace pages::addons_list
