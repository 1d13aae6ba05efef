#pragma once

#include "data/battle/FighterRecords.h"
#include "data/items/FighterTraits.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Image;
}

namespace corvel {

/// Shows the trait's icon from its sheet of the system icons, by its name in lower case; None switches the
/// image off.
void ShowFighterTraitIcon(engine::Image* image, FighterClass value);
void ShowFighterTraitIcon(engine::Image* image, FighterRace value);
void ShowFighterTraitIcon(engine::Image* image, FighterRole value);
void ShowFighterTraitIcon(engine::Image* image, FighterSource value);

/// Images that show the icon of a fighter's class, race, role or damage source from the system icon
/// sheets; the sprite is the member's name in lower case. None switches the image off.
class FighterClassIcon final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void SetClass(FighterClass fighterClass);

private:
    engine::Ref<engine::Image> classImage;
};

class FighterRaceIcon final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void SetRace(FighterRace fighterRace);

private:
    engine::Ref<engine::Image> raceImage;
};

class FighterRoleIcon final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void SetRole(FighterRole fighterRole);

private:
    engine::Ref<engine::Image> roleImage;
};

class FighterSourceIcon final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void SetSource(FighterSource fighterSource);

private:
    engine::Ref<engine::Image> sourceImage;
};

}  // namespace corvel
