#include "platform/database.h"

namespace ruvezuv {

const DbValue& RecordSet::field(int position) const {
    static const DbValue kNull;
    if (eof() || position < 0)
        return kNull;
    const auto& row = rows_[static_cast<std::size_t>(pos_)];
    return static_cast<std::size_t>(position) < row.size() ? row[static_cast<std::size_t>(position)] : kNull;
}

}  // namespace ruvezuv
