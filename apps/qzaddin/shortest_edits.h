#pragma once
// The shortest edit script between two runs of lines, for the diffs of --dry-run.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace cli {

enum class EditOp : uint8_t { Common, Delete, Add };

// Appends to `ops` the edits that turn `a` into `b`, in order: one for each
// line of `a` (Common or Delete) and each of `b` (Common or Add). Of the many
// shortest scripts it picks the one of the O(NP) comparison (furthest-reaching
// paths, diagonal by diagonal), searched from the shorter side (from `b` when
// both are as long): where scripts tie, which the diff shows depends on that.
void AppendShortestEdits(std::span<const std::string_view> a, std::span<const std::string_view> b,
                         std::vector<EditOp>& ops);

} // namespace cli
