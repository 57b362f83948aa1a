// Kind names as the module and the tools accept them: the canonical name each
// spelling stands for, and the exact message of each way a name is refused.
#include <gtest/gtest.h>

#include <string>

#include "kind_names.h"

namespace {

TEST(KindNames, NamesAliasesAndErrors) {
    struct Case {
        const char* text;
        const char* name;  // canonical name, or the expected error
        bool ok;
    };
    const Case cases[] = {
        {"dct2", "dct2", true},
        {"TYPE2", "dct2", true},
        {"type4", "dct4", true},
        {"Dst+7", "dst7", true},
        {"dct1", "dct1", true},
        {"dst8", "dst8", true},
        {"MDCT", "mdct", true},
        {"imdct", "imdct", true},
        {"dct9", "Type 9 out of range; supported types are 1\xE2\x80\x93" "8", false},
        {"dct0", "Type 0 out of range; supported types are 1\xE2\x80\x93" "8", false},
        {"dst", "Cannot parse type number from 'dst'", false},
        {"dct2x", "Cannot parse type number from 'dct2x'", false},
        {"dct999", "Cannot parse type number from 'dct999'", false},
        {"fft", "Unknown transform kind 'fft'. Expected e.g. 'type2', 'dst4', 'mdct', 'imdct'.", false},
    };
    for (const Case& c : cases) {
        const auto kind = kelto::parse_kind_name(c.text);
        ASSERT_EQ(kind.has_value(), c.ok) << c.text;
        EXPECT_EQ(c.ok ? std::string(kelto::kind_name(*kind)) : kind.error(), c.name) << c.text;
    }
}

}  // namespace
