#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "catalogue/content_kind.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text_field.h"

namespace pages::addons_list {

// The list page's search controls, between its header and its list: the search field
// ("SearchField"), a row of kind chips ("KindFilter_all", "KindFilter_addon", …, then
// "KindFilter_favourites") that scrolls
// sideways on a narrow window, the sort choice ("SortDropdown": shuffled, newest first, A–Z),
// and the "Nothing found" notice over the list with its "ClearSearchButton". It holds the
// controls only; AddonsListSearch acts on them.
class AddonsListSearchBar : public engine::scene::Component {
public:
    // Units from the page's top to the list's top.
    static constexpr float kListTop = 456;
    // The chips' kinds in their order; none is "All".
    static constexpr std::array<std::optional<catalogue::ContentKind>, 5> kChipKinds = {
        std::nullopt, catalogue::ContentKind::Addon, catalogue::ContentKind::World,
        catalogue::ContentKind::Skin, catalogue::ContentKind::Shader};
    // After the kind chips, "KindFilter_favourites": the items the user keeps.
    static constexpr size_t kFavouritesChip = kChipKinds.size();
    static constexpr size_t kChipCount = kChipKinds.size() + 1;
    // The sort choice's options, in the order of catalogue::SearchSort.
    static constexpr size_t kSortOptions = 3;

    struct Elements {
        engine::ui::TextField* searchField = nullptr;
        std::array<engine::ui::Button*, kChipCount> kindFilters{};
        engine::ui::Dropdown* sortDropdown = nullptr;
        engine::scene::SceneObject* nothingFound = nullptr;
        engine::ui::Button* clearSearchButton = nullptr;
    };

    explicit AddonsListSearchBar(Elements elements);

    // Builds the controls on the page's root (the notice over the list area) and returns the
    // component, on an object named "SearchBar".
    static AddonsListSearchBar& Build(engine::scene::SceneObject& root);

    engine::ui::TextField& SearchField() const { return *_searchField; }
    engine::ui::Button& KindFilter(size_t chip) const { return *_kindFilters.at(chip); }
    engine::ui::Dropdown& SortDropdown() const { return *_sortDropdown; }
    engine::scene::SceneObject& NothingFound() const { return *_nothingFound; }
    engine::ui::Button& ClearSearchButton() const { return *_clearSearchButton; }

    // The chosen chip drawn in the accent colour, the others plain.
    void ShowChosenChip(size_t chip) const;

private:
    engine::scene::ObjectRef<engine::ui::TextField> _searchField;
    std::array<engine::scene::ObjectRef<engine::ui::Button>, kChipCount> _kindFilters;
    engine::scene::ObjectRef<engine::ui::Dropdown> _sortDropdown;
    engine::scene::ObjectRef<engine::scene::SceneObject> _nothingFound;
    engine::scene::ObjectRef<engine::ui::Button> _clearSearchButton;
};

}  // namespace pages::addons_list
