#pragma once
// AutopilotMap: the autopilot's picture of where one can walk and drive, made once from the city
// layout (what a player learns by looking at the city): a grid over the ground holding, per cell,
// the distance to the nearest building, hospital, tree trunk or edge of the ground. A walker or a
// car fits on a cell when that distance exceeds its half width.
//
// FindPath is A* over the grid's eight neighbours; things that move (the parked ambulance, a
// spot where the autopilot got stuck) are passed in as blockers for that one search. Searches
// reuse the map's buffers, so after the first few no search allocates.
//
// Whether a body fits on a cell is kept per cell for as long as the radius and the blockers asked
// about stay the same to the bit: a search asks about each cell up to a dozen times, and the
// straight-line checks ask about the same cells frame after frame. Answers are the same either
// way; only the blocker loop is skipped.
#include "math/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Orv::Wardhopper {
struct CityLayout;
}

namespace Orv::Wardhopper::App {

// A box on the ground in world x and z, turned about the vertical axis; a disc is a box with
// `round` set, of radius halfSize.x.
struct AutopilotBlocker {
    Kiln::Vector2 center { 0.0f }; // world (x, z), metres
    Kiln::Vector2 halfSize { 0.5f }; // metres
    float turn = 0.0f; // degrees about y, as the layout gives it
    bool round = false;

    // Metres from `p` to the blocker's edge; negative inside.
    float Distance(Kiln::Vector2 p) const;
};

class AutopilotMap {
public:
    // Clearance is measured up to this far (metres) and reads as this beyond: enough for every
    // answer about bodies of up to ClearanceReach - 1 m half width to be what an unbounded
    // measure gives, and it keeps making the map in step with the city's size.
    static constexpr float ClearanceReach = 8.0f;

    explicit AutopilotMap(const CityLayout& layout, float cellSize = 0.5f);

    // Metres from `p` (world x, z) to the nearest fixed obstacle, at most ClearanceReach; 0
    // outside the ground.
    float Clearance(Kiln::Vector2 p) const;
    bool Fits(Kiln::Vector2 p, float radius, std::span<const AutopilotBlocker> blockers) const;
    // Whether a body of `radius` fits all along the straight line from a to b.
    bool IsClear(Kiln::Vector2 a, Kiln::Vector2 b, float radius, std::span<const AutopilotBlocker> blockers) const;
    // The centre of the cell nearest `p` where a body of `radius` fits (searched within
    // `within` metres); `p` itself when none does.
    Kiln::Vector2 NearestFit(
        Kiln::Vector2 p, float radius, std::span<const AutopilotBlocker> blockers, float within = 8.0f) const;
    // Whether `p` lies on a road strip of the layout.
    bool IsOnRoad(Kiln::Vector2 p) const;

    // A way from `from` to `to` for a body of `radius`, as world points ending at `to` (or at the
    // nearest spot where the body fits, when `to` itself is too tight). `roadsOnly` makes cells
    // `preferRoads` makes cells off the roads cost several times more (the car keeps to the streets). False when no way
    // exists; `path` is then empty.
    bool FindPath(Kiln::Vector2 from, Kiln::Vector2 to, float radius, bool preferRoads,
        std::span<const AutopilotBlocker> blockers, std::vector<Kiln::Vector2>& path);

    float CellSize() const { return _cell; }

private:
    int Index(int x, int z) const { return z * _width + x; }
    bool CellOf(Kiln::Vector2 p, int& x, int& z) const;
    Kiln::Vector2 CenterOf(int x, int z) const;
    bool CellFits(int x, int z, float radius, std::span<const AutopilotBlocker> blockers) const;
    bool WorkOutCellFits(int x, int z, float radius, std::span<const AutopilotBlocker> blockers) const;
    // Forgets the kept answers unless `radius` and `blockers` are those they were given for.
    void AskingAbout(float radius, std::span<const AutopilotBlocker> blockers) const;

    float _cell;
    Kiln::Vector2 _origin { 0.0f }; // world (x, z) of cell (0, 0)'s corner
    int _width = 0;
    int _depth = 0;
    std::vector<float> _clearance; // metres, per cell
    std::vector<std::uint8_t> _road; // 1: on a road
    // Search buffers, reused.
    struct Node {
        float cost = 0.0f; // metres from the start, valid when `seen` holds the search's stamp
        int from = -1;
        std::uint32_t seen = 0;
    };
    struct Open {
        float f;
        int cell;
    };
    // Cells waiting to be looked at, taken cheapest first (by f, then by cell), in the order one
    // heap over them all would give. f grows in small steps as a search goes on, so only those
    // in the cheapest bucket (a sixteenth of a cell's length of f) are a heap (_open); those
    // further on wait unsorted in a ring of buckets and become the heap in their turn, leaving
    // behind the ones reached more cheaply since. Each heap stays small.
    static constexpr int BucketsPerCell = 16;
    static constexpr int Buckets = 512;
    struct Waiting {
        Open entry;
        int next;
    };
    // The estimate of the way left from (x, z) to the search's goal: the distance over the grid's
    // eight directions, which no way beats.
    float Estimate(int x, int z) const;
    bool IsStale(Open entry) const;
    void Queue(Open entry);
    bool TakeCheapest(Open& entry);
    std::vector<Node> _nodes;
    std::vector<Open> _open;
    std::vector<Waiting> _waiting; // the buckets' entries, linked; a free list holds the spare ones
    int _bucketHead[Buckets] {};
    int _freeWaiting = -1;
    float _bucketsPerMetre = 1.0f;
    std::int64_t _bucket = 0; // the bucket _open holds
    std::size_t _waitingCount = 0;
    std::uint32_t _stamp = 0;
    int _goalX = 0, _goalZ = 0;
    // Kept CellFits answers: cell i's is known when _fitKept[i] >> 1 is _fitStamp, and its low bit
    // is the answer.
    mutable std::vector<std::uint32_t> _fitKept;
    mutable std::uint32_t _fitStamp = 1;
    mutable float _fitRadius = -1.0f;
    mutable std::vector<AutopilotBlocker> _fitBlockers;
    // The blockers asked about, listed by the square bins of the grid (CellsPerBin cells a side)
    // whose cells each might stand in the way of: a cell's answer looks only at its bin's. Made
    // for a search, forgotten with the kept answers.
    static constexpr int CellsPerBin = 8;
    struct BinEntry {
        int blocker;
        int next;
    };
    void SortIntoBins(float radius, std::span<const AutopilotBlocker> blockers) const;
    mutable bool _binned = false;
    int _binsAcross = 0;
    mutable std::vector<int> _binHead;
    mutable std::vector<BinEntry> _binEntries;
};

} // namespace Orv::Wardhopper::App
