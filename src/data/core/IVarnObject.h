#pragma once

namespace corvel {

class VarnObject;

/// A record that fills itself from a binary object of the game server's answers. A key that the object
/// lacks reads as 0, empty or none unless the record says the key is required.
class IVarnObject {
public:
    virtual ~IVarnObject() = default;
    virtual void FromVarnObject(const VarnObject& object) = 0;
};

}  // namespace corvel
