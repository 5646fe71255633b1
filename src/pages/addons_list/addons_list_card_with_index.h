#pragma once

#include <cstdint>

namespace pages::addons_list {

class AddonsListCard;

// An attached card and the index of its item in the list's data source.
struct AddonsListCardWithIndex {
    int32_t Index = 0;
    AddonsListCard* Card = nullptr;
};

}  // namespace pages::addons_list
