// The world map (key M), the scene map of the city the character is in, and the character's
// walks on them.
//
// The world map shows its places around its title "世界地图". A click on a place sets the
// character off: a walk to the edge of the map it is on, a loading screen while it changes maps
// (covering the whole window, the position read-out too), and a walk from the city gate to the
// place. Arriving closes the world map and opens the city's scene map, titled "场景地图", whose
// people stand at fixed offsets from that title; a click on one walks there. Other pieces of the
// game start walks to the same people (the trade's path links) and see each arrival once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace sim {

struct GameState;
struct Scene;

// A place of the world map: where it shows (offset from the map title's centre), the city it is
// in, and where the character comes in (the gate) and ends up in that city.
struct WorldPlace {
    const char* name;
    Point offset;
    const char* city;
    Point gate;
    Point arrival;
};
inline constexpr WorldPlace WorldPlaces[] = {
    {"皓月城", {184, 190}, "皓月城", {40, 300}, {212, 286}},
    {"落霞村", {-110, 120}, "落霞村", {30, 40}, {96, 120}},
    {"青云山", {40, 250}, "青云山", {500, 30}, {420, 180}},
};

// The map events of the day: their hour and the place of the world map they take place at (a
// WorldPlaces index). The world map names an event beside its place while it lasts.
struct MapEventPlace {
    const char* name;
    int hour;
    int place;
};
inline constexpr MapEventPlace MapEventPlaces[] = {
    {"星耀", 12, 0},
    {"圣光", 18, 0},
};

// Someone on a city's scene map: where the marker shows (offset from the title "场景地图"'s
// centre) and where the person stands in the city.
struct SceneSpot {
    const char* city;
    const char* name;
    Point offset;
    Point position;
};
inline constexpr SceneSpot SceneSpots[] = {
    {"皓月城", "商会掌柜", {619, 362}, {580, 392}},
    {"皓月城", "张老板", {120, 110}, {130, 120}},
    {"皓月城", "李老板", {330, 80}, {420, 90}},
    {"皓月城", "童老板", {560, 140}, {700, 160}},
    {"皓月城", "林老板", {540, 300}, {690, 380}},
    {"皓月城", "邹老板", {300, 330}, {400, 420}},
    {"皓月城", "洪老板", {90, 280}, {110, 330}},
};

// World travel: to the edge of the current map, the loading screen, into the city.
inline constexpr int ToMapEdgeMs = 3000;
inline constexpr int LoadingMs = 8000;
inline constexpr int IntoCityMs = 2000;
inline constexpr Point MapEdge{20, 20};

struct Walk {
    bool on = false;
    Point from;
    Point to;
    int64_t start = 0;
    int64_t end = 0;
};

enum class WorldTravel { None, ToMapEdge, Loading, IntoCity };

struct WorldMap {
    bool open = false;          // the world map window
    bool sceneMapOpen = false;  // the scene map of `city`
    std::string city;           // the city the character is in; empty in the open country
    std::string standingAt;     // the person the character stands at; empty elsewhere
    int arrivals = 0;           // counts arrivals at people, so that each is seen once
    WorldTravel travel = WorldTravel::None;
    int place = -1;             // WorldPlaces index travelled to
    int64_t loadingEnd = -1;
    Walk walk;
    std::string walkTo;         // the person walked to; empty on world travel
    bool readoutHidden = false;  // worked out from the clock for the picture
    // Faults.
    bool blocked = false;        // M does nothing: the world map cannot be opened here
    int readoutBlinkMs = 0;      // the position read-out shows blank every other period of this length
};

// Clicks on the maps, as the index of the game's map action.
enum class MapButton : int { CloseSceneMap = 0, Place = 100, Spot = 200 };
constexpr int MapIndex(MapButton button, int k = 0) { return int(button) + k; }

// The key M: opens the world map, or closes the map that shows (the world map, else the scene map).
void PressMapKey(GameState& state, int64_t nowMs);
// Esc on the maps: closes the world map, else the scene map; false when neither was open.
bool CloseMapWindow(GameState& state);
void MapAction(GameState& state, int index, int64_t nowMs);
void AdvanceWorldMap(GameState& state, int64_t nowMs);
void AddWorldMap(Scene& scene, const GameState& state);

// Walks the character to a person of the city it is in. Nothing happens when the person is not
// in this city, or when the character is standing there or already on its way there.
void WalkToPerson(GameState& state, const std::string& name, int64_t nowMs);
const SceneSpot* FindPerson(const std::string& city, const std::string& name);

// Where the maps' titles show in a window of the state's size (the centres of their captions).
Point WorldMapTitleCentre(const GameState& state);
Point SceneMapTitleCentre(const GameState& state);

// Scenario helpers.
// The character stands in this city (at its arrival point), with the scene map open or not.
void InCity(GameState& state, const std::string& city, bool sceneMapOpen);
// The character stands at a person of the city it is in (the arrival counts as new).
void StandAt(GameState& state, const std::string& name);

}  // namespace sim
