/*
 * Drives the character's world travel and its walks to people in a city, moved on by the clock,
 * and builds the two map windows and the loading cover. Clicks reach MapAction as an index, which
 * starts TravelTo or WalkToPerson. Each tick, AdvanceWorldMap steps world travel through edge
 * walk, loading and walk into the city, then finishes a person walk, then sets the position along
 * whatever walk remains. Everything works on s.worldMap and s.position. Setting s.travelling for a
 * quest walk cancels either kind of walk, and starting either kind clears s.travelling.
 */
#include "sim/world_map.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "sim/game.h"
#include "sim/interface.h"
#include "sim/scene.h"

namespace sim {
namespace {

// These counts bound every index that clicks and drawing use into the two tables.
constexpr int PlaceCount = int(std::size(WorldPlaces));
constexpr int SpotCount = int(std::size(SceneSpots));
// Walking in a city is slower than on the open roads: streets and crowds.
constexpr int CityWalkUnitsPerSecond = 100;

int A(Action action) { return int(action); }

// Both titles are placed from the window width alone. The title centres used for every marker
// offset are taken from these same elements, so the markers follow the titles when the width
// changes.
Element WorldMapTitle(const GameState& s) { return TextElement(s.width / 2 - 144, 92, "世界地图", 0xF8F8F8); }
Element SceneMapTitle(const GameState& s) { return TextElement(s.width / 2 - 374, 56, "场景地图", 0xF8F8F8); }

// The duration is clamped to at least 1 ms, so WalkPosition never divides by zero: with ms 0 and
// now 500, end becomes 501.
void StartWalk(Walk& walk, Point from, Point to, int64_t now, int64_t ms) {
    walk.on = true;
    walk.from = from;
    walk.to = to;
    walk.start = now;
    walk.end = now + std::max<int64_t>(1, ms);
}

// Linear interpolation that lands exactly on the target once the end is reached. For example, a
// walk from (0,0) to (100,50) over 0–1000 ms gives f 0.25 at 250 ms, so the position is (25,
// lround(12.5) = 13).
Point WalkPosition(const Walk& walk, int64_t now) {
    if (now >= walk.end) return walk.to;
    const double f = double(now - walk.start) / double(walk.end - walk.start);
    return {walk.from.x + int(std::lround((walk.to.x - walk.from.x) * f)),
            walk.from.y + int(std::lround((walk.to.y - walk.from.y) * f))};
}

// Straight-line distance at 100 units per second, with a 300 ms floor: (0,0) to (300,400) is 500
// units and takes 5000 ms, while a 20-unit step would take 200 ms and is raised to 300.
int64_t CityWalkMs(Point from, Point to) {
    const double distance = std::hypot(double(to.x - from.x), double(to.y - from.y));
    return std::max<int64_t>(300, int64_t(distance * 1000 / CityWalkUnitsPerSecond));
}

// Clears travel and any person walk, but leaves city, standingAt and the window flags alone;
// callers clear standingAt themselves where they need to.
void StopTravel(WorldMap& m) {
    m.travel = WorldTravel::None;
    m.place = -1;
    m.loadingEnd = -1;
    m.walk = Walk{};
    m.walkTo.clear();
}

// The character has come into the place's city: the world map gives way to the scene map.
void ArriveInCity(GameState& s, int place, int64_t at) {
    WorldMap& m = s.worldMap;
    // The world map closes and the scene map opens, so the map key's next press closes the scene
    // map first.
    m.open = false;
    m.sceneMapOpen = true;
    Record(s, at, std::string("arrived in ") + WorldPlaces[place].name);
}

// Out-of-range places and repeated clicks on the current destination are ignored. Clicking a
// different place during travel restarts the trip from the current position.
void TravelTo(GameState& s, int place, int64_t now) {
    WorldMap& m = s.worldMap;
    if (place < 0 || place >= PlaceCount) return;
    if (m.travel != WorldTravel::None && m.place == place) return;  // on the way already
    // Already in that city and not travelling: it arrives at once, dropping any person walk, and
    // the position stays where it is.
    if (m.travel == WorldTravel::None && m.city == WorldPlaces[place].city) {
        m.walk = Walk{};
        m.walkTo.clear();
        ArriveInCity(s, place, now);
        return;
    }
    StopTravel(m);
    s.travelling = false;  // world travel replaces a quest's walk
    m.standingAt.clear();
    m.travel = WorldTravel::ToMapEdge;
    m.place = place;
    StartWalk(m.walk, s.position, MapEdge, now, AtSpeed(s, ToMapEdgeMs));
    Record(s, now, std::string("world travel to ") + WorldPlaces[place].name);
}

// The loop lets a single call pass through several phases when a long gap has gone by. Each phase
// is timed from the previous phase's end, not from now. For example, an edge walk that ended at
// 3000 with a loading duration of 8000 gives loadingEnd 11000, and the walk into the city starts
// at 11000 even if now is 20000.
void AdvanceTravel(GameState& s, int64_t now) {
    WorldMap& m = s.worldMap;
    for (;;) {
        if (m.travel == WorldTravel::ToMapEdge && m.walk.end <= now) {
            s.position = m.walk.to;
            m.walk.on = false;
            m.travel = WorldTravel::Loading;
            m.loadingEnd = m.walk.end + AtSpeed(s, LoadingMs);
            Record(s, m.walk.end, "loading");
        } else if (m.travel == WorldTravel::Loading && m.loadingEnd <= now) {
            const WorldPlace& p = WorldPlaces[m.place];
            m.city = p.city;
            s.position = p.gate;
            m.travel = WorldTravel::IntoCity;
            // The position jumps to the gate when loading ends, then walks from the gate to the
            // arrival point.
            StartWalk(m.walk, p.gate, p.arrival, m.loadingEnd, AtSpeed(s, IntoCityMs));
            m.loadingEnd = -1;
        } else if (m.travel == WorldTravel::IntoCity && m.walk.end <= now) {
            // Place and end time are copied first because StopTravel resets both.
            const int place = m.place;
            const int64_t at = m.walk.end;
            s.position = m.walk.to;
            StopTravel(m);
            ArriveInCity(s, place, at);
        } else {
            break;
        }
    }
}

// Runs only outside world travel, so the walk into the city is never taken for a person walk. It
// finishes an ended walk at most once, because the walk is then reset.
void AdvancePersonWalk(GameState& s, int64_t now) {
    WorldMap& m = s.worldMap;
    if (m.travel != WorldTravel::None || !m.walk.on || m.walk.end > now) return;
    s.position = m.walk.to;
    // Setting standingAt makes a repeat WalkToPerson to the same person do nothing. The arrivals
    // counter lets other code notice each arrival once.
    m.standingAt = m.walkTo;
    ++m.arrivals;
    Record(s, m.walk.end, "arrived at " + m.walkTo);
    m.walk = Walk{};
    m.walkTo.clear();
}

// The frame and markers are placed from the title centre. Each place's marker and its label carry
// the same map index, so a click on either one starts travel.
void AddWorldMapWindow(Scene& scene, const GameState& s) {
    const WorldMap& m = s.worldMap;
    const Point t = WorldMapTitleCentre(s);
    scene.elements.push_back(BoxElement({t.x - 200, t.y - 16, 440, 330}, 0x506850, 0x405840));
    scene.elements.push_back(WorldMapTitle(s));
    for (int k = 0; k < PlaceCount; ++k) {
        const WorldPlace& p = WorldPlaces[k];
        const Point c{t.x + p.offset.x, t.y + p.offset.y};
        const int index = MapIndex(MapButton::Place, k);
        scene.elements.push_back(BoxElement({c.x - 6, c.y - 6, 12, 12}, 0xE0B040, 0xC09020, A(Action::Map), index));
        scene.elements.push_back(TextElement(c.x - 18, c.y + 9, p.name, 0xF8F0D0, {}, A(Action::Map), index));
    }
    if (m.travel != WorldTravel::None)
        scene.elements.push_back(TextElement(t.x - 180, t.y + 290, std::string("前往：") + WorldPlaces[m.place].name, 0xF8E070));
}

// The scene map: a title bar with "场景地图", the city's name and the close button at the title's
// centre + (653, -26), and the people of the city.
void AddSceneMapWindow(Scene& scene, const GameState& s) {
    const WorldMap& m = s.worldMap;
    const Point t = SceneMapTitleCentre(s);
    scene.elements.push_back(BoxElement({t.x - 40, t.y - 36, 700, 430}, 0x60704C, 0x52603E));
    scene.elements.push_back(BoxElement({t.x - 40, t.y - 36, 700, 50}, 0x30281C, 0x40341F));
    scene.elements.push_back(SceneMapTitle(s));
    scene.elements.push_back(TextElement(t.x + 40, t.y - 6, m.city.empty() ? "野外" : m.city, 0xF0D890));
    const int close = MapIndex(MapButton::CloseSceneMap);
    scene.elements.push_back(BoxElement({t.x + 644, t.y - 34, 18, 16}, 0xA03020, 0x802010, A(Action::Map), close));
    scene.elements.push_back(TextElement(t.x + 650, t.y - 32, "X", 0xF8F8F8, {}, A(Action::Map), close));
    // Only people of the current city are drawn. The index uses k, the position in the whole
    // SceneSpots table, so MapAction can map it straight back.
    for (int k = 0; k < SpotCount; ++k) {
        const SceneSpot& spot = SceneSpots[k];
        if (m.city != spot.city) continue;
        const Point c{t.x + spot.offset.x, t.y + spot.offset.y};
        const int index = MapIndex(MapButton::Spot, k);
        scene.elements.push_back(BoxElement({c.x - 5, c.y - 5, 10, 10}, 0x40C0F0, 0x2090C0, A(Action::Map), index));
        scene.elements.push_back(TextElement(c.x - 24, c.y - 22, spot.name, 0xF8F8F8));
    }
}

}  // namespace

// This is the centre of the drawn title element itself, so the table offsets stay tied to it.
Point WorldMapTitleCentre(const GameState& s) { return TextCentre(WorldMapTitle(s)); }

Point SceneMapTitleCentre(const GameState& s) { return TextCentre(SceneMapTitle(s)); }

// Linear search returning the first spot matching both city and name, or null. An empty city, as
// in the open country, matches none of the listed spots.
const SceneSpot* FindPerson(const std::string& city, const std::string& name) {
    for (const SceneSpot& spot : SceneSpots)
        if (city == spot.city && name == spot.name) return &spot;
    return nullptr;
}

void WalkToPerson(GameState& s, const std::string& name, int64_t now) {
    WorldMap& m = s.worldMap;
    const SceneSpot* spot = FindPerson(m.city, name);
    // Besides the cases in the header comment, a person walk is also refused during world travel.
    // Accepting one ends a quest walk and any standing place.
    if (!spot || m.travel != WorldTravel::None || m.standingAt == name || (m.walk.on && m.walkTo == name)) return;
    s.travelling = false;
    m.standingAt.clear();
    m.walkTo = name;
    StartWalk(m.walk, s.position, spot->position, now, AtSpeed(s, CityWalkMs(s.position, spot->position)));
    Record(s, now, "walk to " + name);
}

// When blocked is set, the key only logs and changes nothing.
void PressMapKey(GameState& s, int64_t now) {
    WorldMap& m = s.worldMap;
    if (m.blocked) {
        Record(s, now, "world map blocked");
        return;
    }
    // The key closes the map that shows: the scene map too, which arriving leaves in its place.
    if (!m.open && m.sceneMapOpen) {
        m.sceneMapOpen = false;
        Record(s, now, "scene map closed");
        return;
    }
    // If both maps are open, this closes the world map and leaves the scene map showing.
    m.open = !m.open;
    Record(s, now, m.open ? "world map opened" : "world map closed");
}

bool CloseMapWindow(GameState& s) {
    WorldMap& m = s.worldMap;
    if (m.open) m.open = false;
    else if (m.sceneMapOpen) m.sceneMapOpen = false;
    else return false;
    return true;
}

// Ranges are checked from the highest base down: 203 is spot 3 and 102 is place 2. Spot indices
// past the table are dropped here, and place indices are range-checked by TravelTo. Indices 1–99
// do nothing.
void MapAction(GameState& s, int index, int64_t now) {
    WorldMap& m = s.worldMap;
    if (index == MapIndex(MapButton::CloseSceneMap)) {
        m.sceneMapOpen = false;
        Record(s, now, "scene map closed");
    } else if (index >= int(MapButton::Spot)) {
        const int k = index - int(MapButton::Spot);
        if (k < SpotCount) WalkToPerson(s, SceneSpots[k].name, now);
    } else if (index >= int(MapButton::Place)) {
        TravelTo(s, index - int(MapButton::Place), now);
    }
}

// A quest walk wins over map travel. After that the order matters: phases advance first, so a walk
// started inside AdvanceTravel is then finished or interpolated in the same tick.
void AdvanceWorldMap(GameState& s, int64_t now) {
    WorldMap& m = s.worldMap;
    if (s.travelling && (m.travel != WorldTravel::None || m.walk.on)) {
        StopTravel(m);  // a quest's walk took over
        m.standingAt.clear();
    }
    AdvanceTravel(s, now);
    AdvancePersonWalk(s, now);
    if (m.walk.on) s.position = WalkPosition(m.walk, now);
    // With readoutBlinkMs 500, the read-out is hidden for 0–499 ms, shown for 500–999 ms, and so
    // on. A value of 0 never hides it.
    m.readoutHidden = m.readoutBlinkMs > 0 && (now / m.readoutBlinkMs) % 2 == 0;
}

// Draw order puts the scene map under the world map and the loading cover over everything.
void AddWorldMap(Scene& scene, const GameState& s) {
    const WorldMap& m = s.worldMap;
    const int W = s.width, H = s.height;
    if (m.readoutHidden)  // the read-out's own background over its digits
        scene.elements.push_back(BoxElement({W - 160, 124, 112, 36}, 0x101418, 0x202830));
    if (m.sceneMapOpen) AddSceneMapWindow(scene, s);
    if (m.open) AddWorldMapWindow(scene, s);
    if (m.travel == WorldTravel::Loading) {  // covers everything, and takes no clicks
        scene.elements.push_back(BoxElement({0, 0, W, H}, 0x101010, 0x181818));
        scene.elements.push_back(TextElement(W / 2 - 60, H / 2, std::string("正在前往") + WorldPlaces[m.place].name + "...", 0xD0D0D0));
    }
}

// Puts the character at the arrival point of the last place in that city. For a city no place
// names, the position is left unchanged. The world map's open flag is left as it is.
void InCity(GameState& s, const std::string& city, bool sceneMapOpen) {
    WorldMap& m = s.worldMap;
    StopTravel(m);
    s.travelling = false;
    m.city = city;
    m.standingAt.clear();
    m.sceneMapOpen = sceneMapOpen;
    for (const WorldPlace& p : WorldPlaces)
        if (city == p.city) s.position = p.arrival;
}

// An unknown person in this city changes nothing. Otherwise any travel is cancelled and the
// arrival is counted, just as a finished walk would count it.
void StandAt(GameState& s, const std::string& name) {
    WorldMap& m = s.worldMap;
    const SceneSpot* spot = FindPerson(m.city, name);
    if (!spot) return;
    StopTravel(m);
    s.travelling = false;
    s.position = spot->position;
    m.standingAt = name;
    ++m.arrivals;
}

}  // namespace sim
