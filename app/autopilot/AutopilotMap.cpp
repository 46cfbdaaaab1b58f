#include "autopilot/AutopilotMap.h"

#include "city/layout/CityLayout.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Orv::Wardhopper::App {
namespace {

// How much dearer a step off the roads is for the car: enough to keep it on the streets, not so
// much that it will not cut a corner of a forecourt.
constexpr float OffRoadCost = 4.0f;
// Metres beyond a body's half width that the search tries to keep from walls; cells closer cost
// more, so ways run down the middle of a street rather than along a wall.
constexpr float Comfort = 0.8f;
static_assert(Comfort <= 1.0f, "ClearanceReach promises exact answers for bodies up to 1 m short of it");
// Trunks are thin but a walker brushing one loses its way: give them a little room.
constexpr float TrunkRadius = 0.35f;
// Metres round both ends of a search that its first try keeps within.
constexpr float SearchMargin = 20.0f;

bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameBits(const AutopilotBlocker& a, const AutopilotBlocker& b)
{
    return SameBits(a.center.x, b.center.x) && SameBits(a.center.y, b.center.y) && SameBits(a.halfSize.x, b.halfSize.x)
        && SameBits(a.halfSize.y, b.halfSize.y) && SameBits(a.turn, b.turn) && a.round == b.round;
}

AutopilotBlocker BoxOf(Kiln::Vector3 center, Kiln::Vector3 size, float turn)
{
    return { { center.x, center.z }, { size.x * 0.5f, size.z * 0.5f }, turn, false };
}

} // namespace

float AutopilotBlocker::Distance(Kiln::Vector2 p) const
{
    Kiln::Vector2 d = p - center;
    if (round)
        return glm::length(d) - halfSize.x;
    if (turn != 0.0f) {
        // Into the box's own axes: a positive turn about y takes +z toward +x.
        const float r = glm::radians(turn);
        const float c = std::cos(r), s = std::sin(r);
        d = { c * d.x - s * d.y, s * d.x + c * d.y };
    }
    const Kiln::Vector2 q = glm::abs(d) - halfSize;
    const float outside = glm::length(glm::max(q, Kiln::Vector2 { 0.0f }));
    return outside + std::min(std::max(q.x, q.y), 0.0f);
}

AutopilotMap::AutopilotMap(const CityLayout& layout, float cellSize)
    : _cell(cellSize)
{
    const Kiln::Vector2 half = layout.ground.size * 0.5f;
    _origin = -half;
    _width = static_cast<int>(std::ceil(layout.ground.size.x / _cell));
    _depth = static_cast<int>(std::ceil(layout.ground.size.y / _cell));

    std::vector<AutopilotBlocker> fixed;
    for (const LayoutBuilding& b : layout.buildings)
        fixed.push_back(BoxOf(b.center, b.size, b.turn));
    fixed.push_back(BoxOf(layout.hospital.center, layout.hospital.size, layout.hospital.turn));
    for (const Kiln::Vector3& t : layout.trees)
        fixed.push_back({ { t.x, t.z }, { TrunkRadius, TrunkRadius }, 0.0f, true });

    const std::size_t cells = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_depth);
    _clearance.assign(cells, 0.0f);
    _road.assign(cells, 0);
    // The invisible walls stand just outside the ground's edge.
    for (int z = 0; z < _depth; ++z)
        for (int x = 0; x < _width; ++x) {
            const Kiln::Vector2 p = CenterOf(x, z);
            _clearance[static_cast<std::size_t>(Index(x, z))]
                = std::min({ p.x + half.x, half.x - p.x, p.y + half.y, half.y - p.y, ClearanceReach });
        }
    // Each obstacle and road visits only the cells it can change: making the map grows with the
    // city, not with the city's area times its obstacles.
    const auto eachCellNear = [&](Kiln::Vector2 center, Kiln::Vector2 reach, auto&& visit) {
        const int x0 = std::max(0, static_cast<int>(std::floor((center.x - reach.x - _origin.x) / _cell)) - 1);
        const int x1 = std::min(_width - 1, static_cast<int>(std::ceil((center.x + reach.x - _origin.x) / _cell)) + 1);
        const int z0 = std::max(0, static_cast<int>(std::floor((center.y - reach.y - _origin.y) / _cell)) - 1);
        const int z1 = std::min(_depth - 1, static_cast<int>(std::ceil((center.y + reach.y - _origin.y) / _cell)) + 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                visit(static_cast<std::size_t>(Index(x, z)), CenterOf(x, z));
    };
    for (const AutopilotBlocker& b : fixed) {
        // No cell further from the centre than the blocker's far corner and the reach is nearer.
        const float bound = (b.round ? b.halfSize.x : glm::length(b.halfSize)) + ClearanceReach;
        eachCellNear(b.center, Kiln::Vector2 { bound },
            [&](std::size_t i, Kiln::Vector2 p) { _clearance[i] = std::min(_clearance[i], b.Distance(p)); });
    }
    for (float& clearance : _clearance)
        clearance = std::max(clearance, 0.0f);
    for (const LayoutRoad& road : layout.roads) {
        const Kiln::Vector2 center { road.center.x, road.center.z };
        eachCellNear(center, road.size * 0.5f, [&](std::size_t i, Kiln::Vector2 p) {
            const Kiln::Vector2 d = glm::abs(p - center);
            if (d.x <= road.size.x * 0.5f && d.y <= road.size.y * 0.5f)
                _road[i] = 1;
        });
    }
    _bucketsPerMetre = static_cast<float>(BucketsPerCell) / _cell;
    _nodes.assign(cells, Node {});
    // Between them the heap and the buckets hold what one heap over all would: the room it had.
    _open.reserve(cells / 2);
    _waiting.reserve(cells / 2);
    _fitKept.assign(cells, 0);
    _binsAcross = (_width + CellsPerBin - 1) / CellsPerBin;
    _binHead.assign(
        static_cast<std::size_t>(_binsAcross) * static_cast<std::size_t>((_depth + CellsPerBin - 1) / CellsPerBin), -1);
    _binEntries.reserve(4096);
    _fitBlockers.reserve(256);
}

void AutopilotMap::AskingAbout(float radius, std::span<const AutopilotBlocker> blockers) const
{
    bool same = SameBits(radius, _fitRadius) && blockers.size() == _fitBlockers.size();
    for (std::size_t i = 0; same && i < blockers.size(); ++i)
        same = SameBits(blockers[i], _fitBlockers[i]);
    if (same)
        return;
    _fitRadius = radius;
    _fitBlockers.assign(blockers.begin(), blockers.end());
    _binned = false;
    // A stamp that came round to 0 again would find old answers valid.
    if (++_fitStamp == (1u << 31)) {
        std::fill(_fitKept.begin(), _fitKept.end(), 0u);
        _fitStamp = 1;
    }
}

bool AutopilotMap::CellOf(Kiln::Vector2 p, int& x, int& z) const
{
    const Kiln::Vector2 local = (p - _origin) / _cell;
    // Compared as floats before the conversion: a point far off the ground (or NaN) would not fit
    // an int, and the conversion would give any cell at all.
    if (!(local.x >= 0.0f && local.y >= 0.0f && local.x < static_cast<float>(_width)
            && local.y < static_cast<float>(_depth)))
        return false;
    x = std::min(static_cast<int>(local.x), _width - 1);
    z = std::min(static_cast<int>(local.y), _depth - 1);
    return true;
}

Kiln::Vector2 AutopilotMap::CenterOf(int x, int z) const
{
    return _origin + (Kiln::Vector2 { static_cast<float>(x), static_cast<float>(z) } + 0.5f) * _cell;
}

float AutopilotMap::Clearance(Kiln::Vector2 p) const
{
    int x = 0, z = 0;
    return CellOf(p, x, z) ? _clearance[static_cast<std::size_t>(Index(x, z))] : 0.0f;
}

bool AutopilotMap::IsOnRoad(Kiln::Vector2 p) const
{
    int x = 0, z = 0;
    return CellOf(p, x, z) && _road[static_cast<std::size_t>(Index(x, z))] != 0;
}

bool AutopilotMap::CellFits(int x, int z, float radius, std::span<const AutopilotBlocker> blockers) const
{
    std::uint32_t& kept = _fitKept[static_cast<std::size_t>(Index(x, z))];
    if (kept >> 1 != _fitStamp)
        kept = _fitStamp << 1 | (WorkOutCellFits(x, z, radius, blockers) ? 1u : 0u);
    return (kept & 1u) != 0;
}

void AutopilotMap::SortIntoBins(float radius, std::span<const AutopilotBlocker> blockers) const
{
    _binned = true;
    std::fill(_binHead.begin(), _binHead.end(), -1);
    _binEntries.clear();
    // The cells a blocker can stand in the way of, a cell more each side for rounding; clamped
    // as floats, so a blocker reaching past the ground (or NaN) takes every bin on that side.
    const auto cellRange = [&](float center, float reach, float origin, int cells, int& first, int& last) {
        const float lo = std::floor((center - reach - origin) / _cell) - 1.0f;
        const float hi = std::floor((center + reach - origin) / _cell) + 1.0f;
        const float top = static_cast<float>(cells - 1);
        first = lo >= 0.0f ? static_cast<int>(std::min(lo, top)) : 0;
        last = hi <= top ? static_cast<int>(std::max(hi, 0.0f)) : cells - 1;
    };
    for (std::size_t i = 0; i < blockers.size(); ++i) {
        const AutopilotBlocker& b = blockers[i];
        const float reach = b.halfSize.x + b.halfSize.y + radius;
        int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
        cellRange(b.center.x, reach, _origin.x, _width, x0, x1);
        cellRange(b.center.y, reach, _origin.y, _depth, z0, z1);
        for (int bz = z0 / CellsPerBin; bz <= z1 / CellsPerBin; ++bz)
            for (int bx = x0 / CellsPerBin; bx <= x1 / CellsPerBin; ++bx) {
                // More than the room made at the start (blockers the size of the city): the
                // plain loop over them all does, and nothing is allocated during play.
                if (_binEntries.size() == _binEntries.capacity()) {
                    _binned = false;
                    return;
                }
                int& head = _binHead[static_cast<std::size_t>(bz * _binsAcross + bx)];
                _binEntries.push_back({ static_cast<int>(i), head });
                head = static_cast<int>(_binEntries.size() - 1);
            }
    }
}

bool AutopilotMap::WorkOutCellFits(int x, int z, float radius, std::span<const AutopilotBlocker> blockers) const
{
    if (_clearance[static_cast<std::size_t>(Index(x, z))] <= radius)
        return false;
    const Kiln::Vector2 p = CenterOf(x, z);
    const auto blocks = [&](const AutopilotBlocker& b) {
        // Far off along either axis is far off: hx + hy reaches past a box's corners, turned or
        // not, and past a disc's edge. The exact measure only for those close by.
        const float reach = b.halfSize.x + b.halfSize.y + radius;
        if (std::abs(p.x - b.center.x) > reach || std::abs(p.y - b.center.y) > reach)
            return false;
        return b.Distance(p) <= radius;
    };
    if (_binned) {
        const int bin = (z / CellsPerBin) * _binsAcross + x / CellsPerBin;
        for (int e = _binHead[static_cast<std::size_t>(bin)]; e >= 0; e = _binEntries[static_cast<std::size_t>(e)].next)
            if (blocks(blockers[static_cast<std::size_t>(_binEntries[static_cast<std::size_t>(e)].blocker)]))
                return false;
        return true;
    }
    for (const AutopilotBlocker& b : blockers)
        if (blocks(b))
            return false;
    return true;
}

bool AutopilotMap::Fits(Kiln::Vector2 p, float radius, std::span<const AutopilotBlocker> blockers) const
{
    AskingAbout(radius, blockers);
    int x = 0, z = 0;
    return CellOf(p, x, z) && CellFits(x, z, radius, blockers);
}

bool AutopilotMap::IsClear(
    Kiln::Vector2 a, Kiln::Vector2 b, float radius, std::span<const AutopilotBlocker> blockers) const
{
    AskingAbout(radius, blockers);
    // Both ends on the map first, so the number of steps below is that of a line across it.
    int x = 0, z = 0;
    if (!CellOf(a, x, z) || !CellOf(b, x, z))
        return false;
    const float length = glm::length(b - a);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (_cell * 0.5f))));
    for (int i = 0; i <= steps; ++i) {
        const Kiln::Vector2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        if (!CellOf(p, x, z) || !CellFits(x, z, radius, blockers))
            return false;
    }
    return true;
}

Kiln::Vector2 AutopilotMap::NearestFit(
    Kiln::Vector2 p, float radius, std::span<const AutopilotBlocker> blockers, float within) const
{
    AskingAbout(radius, blockers);
    int cx = 0, cz = 0;
    if (!CellOf(p, cx, cz)) {
        // The nearest edge cell, clamped as floats so a far point converts safely (NaN: the corner).
        const auto edge = [&](float at, float origin, int cells) {
            const float local = (at - origin) / _cell;
            return local > 0.0f ? static_cast<int>(std::min(local, static_cast<float>(cells - 1))) : 0;
        };
        cx = edge(p.x, _origin.x, _width);
        cz = edge(p.y, _origin.y, _depth);
    }
    if (CellFits(cx, cz, radius, blockers))
        return CenterOf(cx, cz);
    // Rings outward: the first ring with a fitting cell holds the nearest one, near enough.
    const int rings = static_cast<int>(within / _cell);
    for (int r = 1; r <= rings; ++r) {
        float best = std::numeric_limits<float>::max();
        Kiln::Vector2 found { 0.0f };
        for (int dz = -r; dz <= r; ++dz)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != r)
                    continue;
                const int x = cx + dx, z = cz + dz;
                if (x < 0 || z < 0 || x >= _width || z >= _depth || !CellFits(x, z, radius, blockers))
                    continue;
                const Kiln::Vector2 c = CenterOf(x, z);
                const float d = glm::length(c - p);
                if (d < best) {
                    best = d;
                    found = c;
                }
            }
        if (best < std::numeric_limits<float>::max())
            return found;
    }
    return p;
}

namespace {

// Cheapest first; a tie in f goes to the lower cell, so the order taken is fixed.
struct Later {
    template <typename Open> bool operator()(const Open& a, const Open& b) const
    {
        return a.f > b.f || (a.f == b.f && a.cell > b.cell);
    }
};

// How far ahead of the cheapest waiting entry a new one can lie, in cells' lengths of f: a step's
// dearest cost (a diagonal, at the walls' threefold and off the road) plus the most the estimate
// can change over it, and one for the bucket's own width and float rounding.
constexpr float FurthestAhead = 1.41421356f * 3.0f * OffRoadCost + 1.41421356f + 1.0f;

} // namespace

float AutopilotMap::Estimate(int x, int z) const
{
    const float dx = static_cast<float>(std::abs(x - _goalX)), dz = static_cast<float>(std::abs(z - _goalZ));
    return (std::max(dx, dz) + 0.41421356f * std::min(dx, dz)) * _cell;
}

bool AutopilotMap::IsStale(Open entry) const
{
    // The cell was reached more cheaply since the entry was queued.
    return entry.f > _nodes[static_cast<std::size_t>(entry.cell)].cost
        + Estimate(entry.cell % _width, entry.cell / _width) + 1e-4f;
}

void AutopilotMap::Queue(Open entry)
{
    static_assert(FurthestAhead * BucketsPerCell < static_cast<float>(Buckets - 1),
        "the bucket ring reaches past every new entry");
    // f at or below the heap's bucket joins the heap; otherwise its own bucket. Dividing is
    // monotonic, so a bucket further on never holds a smaller f than one before it.
    const std::int64_t bucket = std::min(static_cast<std::int64_t>(entry.f * _bucketsPerMetre), _bucket + Buckets - 1);
    if (bucket <= _bucket) {
        _open.push_back(entry);
        std::push_heap(_open.begin(), _open.end(), Later {});
        return;
    }
    int& head = _bucketHead[bucket % Buckets];
    int slot = _freeWaiting;
    if (slot >= 0) {
        _freeWaiting = _waiting[static_cast<std::size_t>(slot)].next;
        _waiting[static_cast<std::size_t>(slot)] = { entry, head };
    } else {
        slot = static_cast<int>(_waiting.size());
        _waiting.push_back({ entry, head });
    }
    head = slot;
    ++_waitingCount;
}

bool AutopilotMap::TakeCheapest(Open& entry)
{
    while (_open.empty()) {
        if (_waitingCount == 0)
            return false;
        // The next bucket that holds anything becomes the heap.
        int* head = nullptr;
        do {
            ++_bucket;
            head = &_bucketHead[_bucket % Buckets];
        } while (*head < 0);
        for (int slot = *head; slot >= 0;) {
            Waiting& w = _waiting[static_cast<std::size_t>(slot)];
            // Stale now is stale for good (costs only fall): it need not go through the heap.
            if (!IsStale(w.entry))
                _open.push_back(w.entry);
            const int next = w.next;
            w.next = _freeWaiting;
            _freeWaiting = slot;
            slot = next;
            --_waitingCount;
        }
        *head = -1;
        std::make_heap(_open.begin(), _open.end(), Later {});
    }
    std::pop_heap(_open.begin(), _open.end(), Later {});
    entry = _open.back();
    _open.pop_back();
    return true;
}

bool AutopilotMap::FindPath(Kiln::Vector2 from, Kiln::Vector2 to, float radius, bool preferRoads,
    std::span<const AutopilotBlocker> blockers, std::vector<Kiln::Vector2>& path)
{
    path.clear();
    AskingAbout(radius, blockers);
    // A search asks about thousands of cells: worth sorting the blockers by where they stand.
    if (!_binned && blockers.size() > 4)
        SortIntoBins(radius, blockers);
    // A body pushed against a wall stands on a cell it does not fit: start from the nearest one
    // that fits, and end at the nearest one to the goal.
    const Kiln::Vector2 start = NearestFit(from, radius, blockers, 3.0f);
    const Kiln::Vector2 goal = NearestFit(to, radius, blockers);
    int sx = 0, sz = 0, gx = 0, gz = 0;
    if (!CellOf(start, sx, sz) || !CellOf(goal, gx, gz))
        return false;
    const int startCell = Index(sx, sz), goalCell = Index(gx, gz);

    _goalX = gx;
    _goalZ = gz;
    const auto heuristic = [&](int x, int z) { return Estimate(x, z); };
    // A search within the box round both ends and SearchMargin beyond it first: without walls
    // to stop it, one over a large city spread over all of it. Only a way that must leave the box
    // needs the whole ground.
    const auto search = [&](int x0, int z0, int x1, int z1) {
        // A stamp that came round to 0 again would find the cells of old searches seen.
        if (++_stamp == 0) {
            for (Node& node : _nodes)
                node.seen = 0;
            _stamp = 1;
        }
        _open.clear();
        _waiting.clear();
        _freeWaiting = -1;
        _waitingCount = 0;
        std::fill(std::begin(_bucketHead), std::end(_bucketHead), -1);
        Node& first = _nodes[static_cast<std::size_t>(startCell)];
        first = { 0.0f, -1, _stamp };
        const float f = heuristic(sx, sz);
        _bucket = static_cast<std::int64_t>(f * _bucketsPerMetre);
        _open.push_back({ f, startCell });

        static constexpr int Dx[8] = { 1, -1, 0, 0, 1, 1, -1, -1 };
        static constexpr int Dz[8] = { 0, 0, 1, -1, 1, -1, 1, -1 };
        // The sides a diagonal step passes between: the straight steps along its x and its z.
        static constexpr int SideX[8] = { 0, 0, 0, 0, 0, 0, 1, 1 };
        static constexpr int SideZ[8] = { 0, 0, 0, 0, 2, 3, 2, 3 };
        Open current {};
        while (TakeCheapest(current)) {
            const std::size_t ci = static_cast<std::size_t>(current.cell);
            const int cx = current.cell % _width, cz = current.cell / _width;
            const float here = _nodes[ci].cost;
            if (IsStale(current))
                continue;
            if (current.cell == goalCell)
                return true;
            bool open[4] = {};
            for (int k = 0; k < 8; ++k) {
                const int nx = cx + Dx[k], nz = cz + Dz[k];
                if (k < 4) {
                    open[k] = nx >= x0 && nz >= z0 && nx <= x1 && nz <= z1 && CellFits(nx, nz, radius, blockers);
                    if (!open[k])
                        continue;
                } else if (nx < x0 || nz < z0 || nx > x1 || nz > z1 || !CellFits(nx, nz, radius, blockers)) {
                    continue;
                } else if (!open[SideX[k]] || !open[SideZ[k]]) {
                    // No cutting a corner between two blocked cells.
                    continue;
                }
                const std::size_t ni = static_cast<std::size_t>(Index(nx, nz));
                float step = (k < 4 ? 1.0f : 1.41421356f) * _cell;
                const float spare = _clearance[ni] - radius;
                if (spare < Comfort)
                    step *= 1.0f + 2.0f * (Comfort - spare) / Comfort;
                if (preferRoads && !_road[ni])
                    step *= OffRoadCost;
                const float cost = here + step;
                Node& next = _nodes[ni];
                if (next.seen == _stamp && next.cost <= cost)
                    continue;
                next = { cost, current.cell, _stamp };
                Queue({ cost + heuristic(nx, nz), static_cast<int>(ni) });
            }
        }
        return false;
    };
    const int margin = static_cast<int>(std::ceil(SearchMargin / _cell));
    const int x0 = std::max(0, std::min(sx, gx) - margin), x1 = std::min(_width - 1, std::max(sx, gx) + margin);
    const int z0 = std::max(0, std::min(sz, gz) - margin), z1 = std::min(_depth - 1, std::max(sz, gz) + margin);
    bool reached = search(x0, z0, x1, z1);
    if (!reached && (x0 > 0 || z0 > 0 || x1 < _width - 1 || z1 < _depth - 1))
        reached = search(0, 0, _width - 1, _depth - 1);
    if (!reached)
        return false;
    for (int cell = goalCell; cell != -1; cell = _nodes[static_cast<std::size_t>(cell)].from)
        path.push_back(CenterOf(cell % _width, cell / _width));
    std::reverse(path.begin(), path.end());
    // The goal itself when the body fits there, rather than its cell's centre.
    if (Fits(to, radius, blockers))
        path.back() = to;
    return true;
}

} // namespace Orv::Wardhopper::App
