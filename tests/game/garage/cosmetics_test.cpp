// Cosmetic parts on the real player car templates: the stored colour format and every unreadable
// form, paint shading and its keys, neon, sirens, spoilers, decals and wheel sets, and stored
// indexes outside their lists.
#include <set>
#include <string>

#include "game/content/GarageParts.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/garage/GarageKeys.hpp"
#include "game/garage/KL_VehicleUpgrade_Decal.hpp"
#include "game/garage/KL_VehicleUpgrade_DecalManager.hpp"
#include "game/garage/KL_VehicleUpgrade_NeonManager.hpp"
#include "game/garage/KL_VehicleUpgrade_Paint.hpp"
#include "game/garage/KL_VehicleUpgrade_PaintManager.hpp"
#include "game/garage/KL_VehicleUpgrade_SirenManager.hpp"
#include "game/garage/KL_VehicleUpgrade_SpoilerManager.hpp"
#include "game/garage/KL_VehicleUpgrade_WheelManager.hpp"
#include "game/garage/SirenLightBar.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "platform/vehicle/WheelCollider.hpp"
#include "tests/game/garage/garage_support.hpp"

using engine::Color;
using prefs::PlayerPrefs;
using vehicle::Vehicles;

namespace {

// The name a copy of the Sedan template gets when it is instantiated, and so the start of its
// stored keys.
const std::string kRoot = "Sedan(Clone)";

// Works on copies of the real car templates without the menu. Choices are either stored before the
// copy is made, to see them restored, or made through the part managers, to see what they show and
// what they store.
class Cosmetics : public garage_test::Garage {
  protected:
    // Reads the colour the body is drawn with, after shading, which differs from the stored
    // colour.
    static Color Body(engine::GameObject* car) {
        return car->transform()
            .Find("Car Body")
            ->gameObject()
            ->GetComponent<render::MeshRenderer>()
            ->materials()[0]
            ->color();
    }
    template <class T>
    static T* Get(engine::GameObject* car) {
        // Inactive children are searched too, since parts that aren't chosen are switched off.
        return car->GetComponentInChildren<T>(true);
    }
    // Which parts of a family are shown.
    template <class Manager>
    static std::string Shown(engine::GameObject* car) {
        // One digit for each part in list order: "010" means that only the second is on. It reads
        // each part's own switch, so the result holds even while the car itself is inactive.
        std::string s;
        for (auto& p : Get<Manager>(car)->parts) s += p->gameObject()->activeSelf() ? '1' : '0';
        return s;
    }
    // Shading multiplies the channels, so they are compared with a small tolerance and not for
    // equality.
    static void ExpectColor(const Color& got, const Color& want) {
        EXPECT_NEAR(got.r, want.r, 1e-5f);
        EXPECT_NEAR(got.g, want.g, 1e-5f);
        EXPECT_NEAR(got.b, want.b, 1e-5f);
        EXPECT_NEAR(got.a, want.a, 1e-5f);
    }
};

TEST_F(Cosmetics, ColoursAreStoredAsBase64OfATypeByteAndFourFloats) {
    // One type byte and four floats of four bytes make 17 bytes, which Base64 writes as 24
    // characters with a single padding sign.
    EXPECT_EQ(Vehicles::EncodeColor(Color(1, 0, 0, 1)), "AAAAgD8AAAAAAAAAAAAAgD8=");
    EXPECT_EQ(garage::ColorText(Color(1, 0, 0, 1)), "RGBA(1.000, 0.000, 0.000, 1.000)");
    // 0.0625 lies exactly halfway between 0.062 and 0.063 and has to round up. Rounding ties to
    // even would give 0.062 and so a different key, and a colour already bought would no longer be
    // found.
    EXPECT_EQ(garage::ColorText(Color(0.25f, 0.5f, 0.0625f, 0.3333f)), "RGBA(0.250, 0.500, 0.063, 0.333)");
    // Negative channels, channels far above 1 and a zero alpha come back exactly, so nothing is
    // clamped on the way.
    for (const Color c : {Color(0.2f, 0.4f, 0.6f, 1), Color(0, 0, 0, 0), Color(-1.5f, 1e6f, 0.001f, 0.5f)}) {
        Vehicles::SetColor("k", c);
        EXPECT_EQ(Vehicles::GetColor("k", Color::White()), c);
    }
    PlayerPrefs::DeleteKey("k");
    EXPECT_EQ(Vehicles::GetColor("k", Color(0.1f, 0.2f, 0.3f, 1)), Color(0.1f, 0.2f, 0.3f, 1));
    // More than four floats: the first four.
    PlayerPrefs::SetString("k", "AAAAgD8AAAAAAAAAAAAAgD8AAIA/");
    // The text holds 21 bytes, the type byte and five floats; the fifth is ignored.
    EXPECT_EQ(Vehicles::GetColor("k", Color::White()), Color(1, 0, 0, 1));
}

// Anything that cannot be read as a colour is transparent black, never an error.
TEST_F(Cosmetics, UnreadableColoursReadAsTransparentBlack) {
    const std::string bad[] = {
        "",                              // no bytes
        "AA==",                          // the type byte alone
        "BwAAgD8AAAAAAAAAAAAAgD8=",      // type byte 7
        "AACAPwAAAAAAAAAAAACAPw==",      // 16 bytes
        "AAAAgD8AAAAAAAAA",              // 12 bytes: not 1 + 4k
        "AAAAgD8AAAAA",                  // 9 bytes: two floats
        "AAAAgD8AAAAAAAAAAAAAgD8",       // padding missing
        "AAAAgD8AAAAAAAAAAAAAgD8=====",  // too much padding
        "AAAA gD8AAAAAAAAAAAAAgD8=",     // a blank inside
        "!!!!!!!!",                      // not Base64
        "AAAAgD8=AAAAAAAAAAAAgD8=",      // padding in the middle
        "\xff\xfe\xfd\xfc",              // bytes beyond ASCII
        std::string("AA\0A", 4),         // a NUL byte
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        PlayerPrefs::SetString("k", text);
        // White is the fallback for an absent key. Getting transparent black shows that the key
        // was found and judged unreadable, which is a different case.
        EXPECT_EQ(Vehicles::GetColor("k", Color::White()), Color(0, 0, 0, 0));
    }
    // A key stored with another type holds no colour: it reads as absent.
    PlayerPrefs::SetInt("k", 5);
    EXPECT_EQ(Vehicles::GetColor("k", Color::White()), Color::White());
    PlayerPrefs::SetFloat("k", 0.5f);
    EXPECT_EQ(Vehicles::GetColor("k", Color::White()), Color::White());
}

TEST_F(Cosmetics, ABodyColourStoredAsAnotherTypeShowsTheDefaultAndBuysNothing) {
    PlayerPrefs::SetInt(kRoot + "BodyColor", 5);
    auto* car = RealCar("Sedan");
    const Color def = KL_KorvelProperties::Instance()->_defaultBodyColor;
    // Loading the car shows the default colour at 0.7, as on a car with nothing stored.
    ExpectColor(Body(car), garage::Scaled(def, 0.7f));
    // The number must not pass for an unreadable colour, which would have marked transparent black
    // as bought.
    EXPECT_FALSE(PlayerPrefs::HasKey(kRoot + "BodyColor" + garage::ColorText(Color(0, 0, 0, 0))));
}

TEST_F(Cosmetics, AFreshCarShowsTheDefaultColourShadedAndCountsItBought) {
    auto* car = RealCar("Sedan");
    const Color def = KL_KorvelProperties::Instance()->_defaultBodyColor;
    ExpectColor(Body(car), garage::Scaled(def, 0.7f));
    EXPECT_EQ(Vehicles::GetColor(kRoot + "BodyColor", Color::White()), def);
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "BodyColor" + garage::ColorText(def), 0), 1);
    // A colour just chosen shows at 0.75 until the car is enabled again.
    Get<KL_VehicleUpgrade_PaintManager>(car)->Paint(Color(0, 0, 1, 1));
    // The shading scales alpha along with the colour, so blue becomes (0, 0, 0.75, 0.75).
    ExpectColor(Body(car), Color(0, 0, 0.75f, 0.75f));
    // The bought key is built from the plain colour and not from the shaded one.
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "BodyColor" + "RGBA(0.000, 0.000, 1.000, 1.000)", 0), 1);
    car->SetActive(false);
    car->SetActive(true);
    // 0.7 of the stored colour, not of the 0.75 on show: shading starts from the stored value each
    // time, so repeated enabling doesn't darken the car.
    ExpectColor(Body(car), Color(0, 0, 0.7f, 0.7f));
}

// A material position the renderer does not have paints nothing and breaks nothing.
TEST_F(Cosmetics, APaintSlotOrSpoilerBeyondItsMaterialsPaintsNothing) {
    auto* car = RealCar("Sedan");
    const Color before = Body(car);
    car->GetComponentInChildren<KL_VehicleUpgrade_Paint>(true)->index = 4;
    Get<KL_VehicleUpgrade_PaintManager>(car)->Paint(Color(0, 1, 0, 1));
    EXPECT_EQ(Body(car), before);
    // The choice is stored all the same, although no material took the colour.
    EXPECT_EQ(Vehicles::GetColor(kRoot + "BodyColor", Color::White()), Color(0, 1, 0, 1));
    auto* spoilers = Get<KL_VehicleUpgrade_SpoilerManager>(car);
    // The spoiler is taken off first, so that putting it on again below runs with the bad material
    // index.
    spoilers->Upgrade(-1);
    spoilers->parts[0]->index = 2;
    spoilers->Upgrade(0);
    EXPECT_EQ(Shown<KL_VehicleUpgrade_SpoilerManager>(car), "100");
}

TEST_F(Cosmetics, ACorruptColourShowsTransparentBlackAndIsWrittenBackAsSuch) {
    PlayerPrefs::SetString(kRoot + "BodyColor", "BwAAgD8AAAAAAAAAAAAAgD8=");
    auto* car = RealCar("Sedan");
    ExpectColor(Body(car), Color(0, 0, 0, 0));
    // Loading replaces the unreadable text with a proper encoding of transparent black, so the
    // next read no longer meets the corrupt form.
    EXPECT_EQ(PlayerPrefs::GetString(kRoot + "BodyColor"), "AAAAAAAAAAAAAAAAAAAAAAA=");
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "BodyColorRGBA(0.000, 0.000, 0.000, 0.000)", 0), 1);
    // The paint stays solid: a shaded alpha never makes the body see-through.
    EXPECT_FALSE(car->transform()
                     .Find("Car Body")
                     ->gameObject()
                     ->GetComponent<render::MeshRenderer>()
                     ->materials()[0]
                     ->transparent());
}

TEST_F(Cosmetics, NeonChoicesShowOneGlowAndStoreTheirKeys) {
    auto* car = RealCar("Sedan");
    EXPECT_EQ(Shown<KL_VehicleUpgrade_NeonManager>(car), "000000");
    auto* neon = Get<KL_VehicleUpgrade_NeonManager>(car);
    // Each choice shows its own glow, lit in its colour, and stores its bought key and the choice.
    struct Case {
        const char* shown;
        const char* key;
        bool (*lit)(const Color&);
    } cases[] = {
        {"100000", "Neon_Red", [](const Color& c) { return c.r > 2 * c.g && c.r > 2 * c.b; }},
        {"010000", "Neon_Green", [](const Color& c) { return c.g > 2 * c.r && c.g > 2 * c.b; }},
        {"001000", "Neon_Blue", [](const Color& c) { return c.b > 2 * c.r && c.b > c.g; }},
        {"000100", "Neon_Yellow", [](const Color& c) { return c.r > 2 * c.b && c.g > 2 * c.b; }},
        {"000010", "Neon_Orange", [](const Color& c) { return c.r > c.g && c.g > c.b; }},
        {"000001", "Neon_White", [](const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].key);
        // Checked before the choice, so the key found afterwards was written by this call.
        EXPECT_FALSE(PlayerPrefs::HasKey(kRoot + cases[i].key));
        neon->Upgrade(i);
        EXPECT_EQ(Shown<KL_VehicleUpgrade_NeonManager>(car), cases[i].shown);
        EXPECT_EQ(PlayerPrefs::GetInt(kRoot + cases[i].key, 0), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "SelectedNeon", 0), i);
        auto* light = neon->parts[i]->GetComponentInChildren<render::Light>();
        ASSERT_NE(light, nullptr);
        EXPECT_TRUE(cases[i].lit(light->color));
    }
    neon->Upgrade(-1);
    EXPECT_EQ(Shown<KL_VehicleUpgrade_NeonManager>(car), "000000");
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "SelectedNeon", 0), -1);
    // Choosing none is stored as -1 but gets no bought mark. Spoilers differ: there -1 is marked
    // like any other choice.
    EXPECT_FALSE(PlayerPrefs::HasKey(kRoot + "Neon_-1"));
    // An index beyond the list changes and stores nothing.
    neon->Upgrade(6);
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "SelectedNeon", 0), -1);
}

TEST_F(Cosmetics, StoredChoicesComeBackOnTheNextCopy) {
    // Written before the copy is made, because the parts read their stored choice as the car comes
    // up.
    Store(kRoot + "SelectedNeon", 4);
    Store(kRoot + "Spoiler", 2);
    Store(kRoot + "SelectedSiren", 1);
    auto* car = RealCar("Sedan");
    // Index 4 is the fifth digit.
    EXPECT_EQ(Shown<KL_VehicleUpgrade_NeonManager>(car), "000010");
    EXPECT_EQ(Shown<KL_VehicleUpgrade_SpoilerManager>(car), "001");
    EXPECT_EQ(Shown<KL_VehicleUpgrade_SirenManager>(car), "01");
}

// Stored indexes beyond their lists show nothing (or the template's own wheels) instead of
// breaking every car the menu shows.
TEST_F(Cosmetics, StoredIndexesOutsideTheirListsCountAsNone) {
    // The values lie on both sides of the lists: far above, negative, and for the siren exactly
    // one past the last of two.
    Store(kRoot + "SelectedNeon", 9);
    Store(kRoot + "Spoiler", -7);
    Store(kRoot + "SelectedSiren", 2);
    Store(kRoot + "Wheel", 99);
    Store(kRoot + content::kDecalSlots[0], 12);
    Store(kRoot + content::kDecalSlots[1], -4);
    auto* car = RealCar("Sedan");
    // Read before any frame runs. A stored wheel set is fitted only in a later physics step, so
    // this is the template's own wheel.
    const std::string tyre = car->GetComponentInChildren<vehicle::WheelCollider>()->wheelModel->name;
    Frames(3);
    EXPECT_EQ(Shown<KL_VehicleUpgrade_NeonManager>(car), "000000");
    EXPECT_EQ(Shown<KL_VehicleUpgrade_SpoilerManager>(car), "000");
    EXPECT_EQ(Shown<KL_VehicleUpgrade_SirenManager>(car), "00");
    EXPECT_EQ(car->GetComponentInChildren<vehicle::WheelCollider>()->wheelModel->name, tyre);
    auto* decals = Get<KL_VehicleUpgrade_DecalManager>(car);
    for (auto& d : decals->decal) {
        EXPECT_EQ(d->lastSelected, -1);
        // An empty slot is drawn with the null material and not switched off.
        EXPECT_EQ(d->Renderer()->sharedMaterial(), decals->nullMaterial);
    }
    // A wheel set beyond the catalogue is neither fitted nor stored.
    Get<KL_VehicleUpgrade_WheelManager>(car)->UpdateWheel(6);
    Get<KL_VehicleUpgrade_WheelManager>(car)->UpdateWheel(-1);
    // The refused calls leave even the stored 99 alone; it isn't corrected or cleared.
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "Wheel", 0), 99);
    EXPECT_FALSE(PlayerPrefs::HasKey(kRoot + "Wheel6"));
}

TEST_F(Cosmetics, ASpoilerTakesTheBodyColourWhenItIsShown) {
    auto* car = RealCar("Sedan");
    Get<KL_VehicleUpgrade_PaintManager>(car)->Paint(Color(0, 0, 1, 1));
    auto* spoilers = Get<KL_VehicleUpgrade_SpoilerManager>(car);
    spoilers->Upgrade(1);
    EXPECT_EQ(Shown<KL_VehicleUpgrade_SpoilerManager>(car), "010");
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "Spoiler1", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "Spoiler", 0), 1);
    auto* wing = spoilers->parts[1]->bodyRenderer.Get();
    // The spoiler takes the stored colour at full strength, while the body shows the same blue at
    // 0.75.
    EXPECT_EQ(wing->materials()[0]->color(), Color(0, 0, 1, 1));
    Get<KL_VehicleUpgrade_PaintManager>(car)->Paint(Color(1, 0, 0, 1));
    EXPECT_EQ(wing->materials()[0]->color(), Color(0, 0, 1, 1));  // until shown again
    // Enabling the car shows the spoiler again, and that is when it reads the body colour.
    car->SetActive(false);
    car->SetActive(true);
    EXPECT_EQ(wing->materials()[0]->color(), Color(1, 0, 0, 1));
    spoilers->Upgrade(-1);
    EXPECT_EQ(Shown<KL_VehicleUpgrade_SpoilerManager>(car), "000");
    // Taking the spoiler off goes through the same storing path as a purchase, so the none choice
    // gets a bought mark too.
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "Spoiler-1", 0), 1);
}

TEST_F(Cosmetics, DecalsGoOnTheSelectedSlot) {
    auto* car = RealCar("Sedan");
    auto* decals = Get<KL_VehicleUpgrade_DecalManager>(car);
    // The steps below use material 3 and slot 1, so both lists have to reach that far.
    ASSERT_GE(decals->materials.size(), 4u);
    ASSERT_GE(decals->decal.size(), 2u);
    // SetDecalMaterial works on the slot selected here; slot 0 must stay empty.
    decals->selectedIndex = 1;
    decals->SetDecalMaterial(3);
    EXPECT_EQ(decals->decal[1]->Renderer()->sharedMaterial(), decals->materials[3]);
    // The key is the slot's name below the car's, and the value is the index into the material
    // list.
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + content::kDecalSlots[1], 0), 3);
    EXPECT_EQ(decals->decal[0]->Renderer()->sharedMaterial(), decals->nullMaterial);
    // Shown again, the slot keeps its decal.
    car->SetActive(false);
    car->SetActive(true);
    EXPECT_EQ(decals->decal[1]->Renderer()->sharedMaterial(), decals->materials[3]);
    decals->SetDecalMaterial(-1);
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + content::kDecalSlots[1], 0), -1);
    EXPECT_EQ(decals->decal[1]->Renderer()->sharedMaterial(), decals->nullMaterial);
    // No such slot, no such material: nothing changes.
    decals->SetDecalMaterial(99);
    // First a bad material on a good slot, then a good material on a bad slot, so each limit is
    // tested alone.
    decals->selectedIndex = 7;
    decals->SetDecalMaterial(0);
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + content::kDecalSlots[1], 0), -1);
}

TEST_F(Cosmetics, AStoredWheelSetIsFittedOnePhysicsStepLater) {
    Store(kRoot + "Wheel", 2);
    auto* car = RealCar("Sedan");
    auto* wheel = car->GetComponentInChildren<vehicle::WheelCollider>();
    // Straight after the copy is made the template's wheel is still on; the stored set arrives
    // within the next frames.
    EXPECT_EQ(wheel->wheelModel->name, "Wheel FL Model");
    Frames(3);
    EXPECT_EQ(wheel->wheelModel->name, "Turbine(Clone)");
    // The radius comes from the model's size.
    EXPECT_NEAR(wheel->radius, 0.34f, 0.01f);
    // Every catalogue wheel is its own model.
    std::set<size_t> looks;
    for (const char* w : {"Stock", "Sport", "Turbine", "Mesh", "DeepDish", "Carbon"}) {
        auto* model =
            engine::Resources::LoadPrefab(std::string("Wheels/") + w).GetComponent<render::MeshRenderer>();
        ASSERT_NE(model, nullptr) << w;
        // The vertex count stands in for the look of a wheel: six different counts mean six
        // different models.
        looks.insert(model->mesh->vertices.size());
    }
    EXPECT_EQ(looks.size(), 6u);
    Get<KL_VehicleUpgrade_WheelManager>(car)->UpdateWheel(4);
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "Wheel", 0), 4);
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "Wheel4", 0), 1);
    // A direct call fits the wheels at once, with no frame in between, unlike the stored set
    // above.
    EXPECT_EQ(wheel->wheelModel->name, "DeepDish(Clone)");
}

TEST_F(Cosmetics, AFittedSirenFlashesWhileTheHornSoundsAndTurnsTheHornIntoTheSiren) {
    auto* car = RealCar("Sedan");
    EXPECT_FALSE(KL_PlayerHandler::sirenFitted(*car));
    auto* sirens = Get<KL_VehicleUpgrade_SirenManager>(car);
    ASSERT_GE(sirens->parts.size(), 2u);
    sirens->Upgrade(0);
    EXPECT_TRUE(KL_PlayerHandler::sirenFitted(*car));
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "SelectedSiren", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(kRoot + "Siren0", 0), 1);
    auto* bar = sirens->parts[0]->GetComponent<SirenLightBar>();
    auto* controller = car->GetComponent<vehicle::CarController>();
    Frames(2);
    // Fitting the siren alone doesn't start it; the bar waits for the controller's flag.
    EXPECT_FALSE(bar->flashing());
    controller->highBeamHeadLightsOn = true;
    int litLeft = 0, litRight = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Set again after every frame, so the flag stays on through the run whatever the car's own
        // update writes to it.
        controller->highBeamHeadLightsOn = true;
        // The lamp state counts as 0 or 1, so the sums are the number of lit frames out of 60.
        litLeft += bar->lamps[0].light->enabled();
        litRight += bar->lamps[1].light->enabled();
    }
    EXPECT_TRUE(bar->flashing());
    // Each lamp must be lit for more than 10 of the 60 frames, and the left one for fewer than 50.
    // The wide limits leave the exact flash rhythm open.
    EXPECT_GT(litLeft, 10);
    EXPECT_GT(litRight, 10);
    EXPECT_LT(litLeft, 50);  // flashing, not steady
    controller->highBeamHeadLightsOn = false;
    Frames(2);
    EXPECT_FALSE(bar->lamps[0].light->enabled());
    EXPECT_FALSE(bar->lamps[1].light->enabled());
    sirens->Upgrade(-1);
    EXPECT_FALSE(KL_PlayerHandler::sirenFitted(*car));
}

}  // namespace
