#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text {

// One wildcard pattern of a file list: "*" any run of characters, "?" exactly one, letter case
// ignored. "*.*" matches every name; a pattern that ends in "." (after its trailing blanks are
// dropped, so "*. " too) matches names without a dot, like the rest of the pattern.
bool matches_piece(std::string_view name, std::string_view piece);

// A ";"-separated list of such patterns, parsed once; blanks before each piece are ignored and an
// empty piece matches nothing. A name matches the list when it matches any piece.
class file_pattern {
   public:
    explicit file_pattern(std::string_view pattern_list);
    bool matches(std::string_view name) const;

   private:
    std::vector<std::string> pieces_;
};

}  // namespace text
