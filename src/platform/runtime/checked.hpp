// Checked element access for arrays that come from scene data: an index outside the array throws
// (and the host's guard logs it) instead of reading past the end.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace platform {

template <class T>
T& at(std::vector<T>& array, long long index, std::string_view what) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size())
        throw std::out_of_range(fmt::format("{}[{}] does not exist ({} elements)", what, index, array.size()));
    return array[static_cast<std::size_t>(index)];
}

template <class T>
const T& at(const std::vector<T>& array, long long index, std::string_view what) {
    return at(const_cast<std::vector<T>&>(array), index, what);
}

}  // namespace platform
