#pragma once
// One boolean shared by every text state of a conversion (whether any text has been written yet).

#include <memory>

namespace karuvel {

class BoolWrapper {
public:
    BoolWrapper() = default;
    BoolWrapper(bool value) : Value(value) {}
    BoolWrapper& operator=(bool value) {
        Value = value;
        return *this;
    }
    operator bool() const { return Value; }

    bool Value{false};
};

}  // namespace karuvel
