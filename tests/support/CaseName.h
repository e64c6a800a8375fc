#pragma once

#include <cctype>
#include <string>

namespace testing_support {

// Names a parameterised test after its case's `name`, every character a test name may not
// hold turned into '_'.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    }
};

}  // namespace testing_support
