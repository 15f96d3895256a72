#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

// The floor under the crowd benchmark: the work a living stage does per
// creature, over plain arrays and nothing else. Each creature walks toward
// its goal and turns toward it at a bounded rate, picks a new goal on
// arrival, and tests its sight sphere against the bodies of its neighbours
// found in a uniform grid; each overlap runs the diet check (food kind in the
// eater's diet, and a stage no higher than its own).
class CrowdKernel {
public:
    CrowdKernel(int count, float half, float sight, uint32_t seed) : half(half), sight(sight), state(seed) {
        const size_t n = size_t(count);
        x.resize(n), z.resize(n), heading.resize(n), goalX.resize(n), goalZ.resize(n);
        stage.resize(n), diet.resize(n), kind.resize(n), meals.resize(n);
        for (size_t i = 0; i < n; ++i) {
            x[i] = Range(-half, half), z[i] = Range(-half, half);
            heading[i] = Range(-3.14159f, 3.14159f);
            goalX[i] = Range(-half, half), goalZ[i] = Range(-half, half);
            stage[i] = uint8_t(i % 3);
            kind[i] = uint8_t(1u << (i % 3));
            diet[i] = uint8_t(i % 2 ? 0x3 : 0x6);
        }
        cells = int(std::ceil(2.0f * half / sight)) + 1;
        cellStart.resize(size_t(cells) * size_t(cells) + 1);
        cellOf.resize(n), order.resize(n);
    }

    // One frame of `dt` seconds; returns the overlaps whose diet check passed.
    long Frame(float dt) {
        Move(dt);
        Bin();
        return Overlaps();
    }

private:
    float Range(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) * (1.0f / 16777216.0f);
    }

    void Move(float dt) {
        constexpr float kSpeed = 6.0f, kTurn = 6.0f;
        for (size_t i = 0; i < x.size(); ++i) {
            float dx = goalX[i] - x[i], dz = goalZ[i] - z[i];
            if (dx * dx + dz * dz < 1.0f) {
                goalX[i] = Range(-half, half), goalZ[i] = Range(-half, half);
                continue;
            }
            float want = std::atan2(dx, dz);
            float turn = std::remainder(want - heading[i], 6.2831853f);
            float step = kTurn * dt;
            heading[i] += turn > step ? step : (turn < -step ? -step : turn);
            x[i] += std::sin(heading[i]) * kSpeed * dt;
            z[i] += std::cos(heading[i]) * kSpeed * dt;
        }
    }

    int Cell(float v) const {
        int c = int((v + half) / sight);
        return c < 0 ? 0 : (c >= cells ? cells - 1 : c);
    }

    // Counting sort of the creatures into grid cells.
    void Bin() {
        std::fill(cellStart.begin(), cellStart.end(), 0);
        for (size_t i = 0; i < x.size(); ++i) {
            cellOf[i] = uint32_t(Cell(z[i]) * cells + Cell(x[i]));
            ++cellStart[cellOf[i] + 1];
        }
        for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
        cursor.assign(cellStart.begin(), cellStart.end() - 1);
        for (size_t i = 0; i < x.size(); ++i) order[cursor[cellOf[i]]++] = uint32_t(i);
    }

    long Overlaps() {
        constexpr float kBody = 0.5f;
        const float reach = (sight + kBody) * (sight + kBody);
        long eaten = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            int cx = Cell(x[i]), cz = Cell(z[i]);
            for (int gz = std::max(cz - 1, 0); gz <= std::min(cz + 1, cells - 1); ++gz)
                for (int gx = std::max(cx - 1, 0); gx <= std::min(cx + 1, cells - 1); ++gx) {
                    const size_t c = size_t(gz * cells + gx);
                    for (uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) {
                        const uint32_t j = order[k];
                        if (j == i) continue;
                        float dx = x[j] - x[i], dz = z[j] - z[i];
                        if (dx * dx + dz * dz > reach) continue;
                        if ((diet[i] & kind[j]) && stage[j] <= stage[i]) ++eaten;
                    }
                }
            meals[i] = uint32_t(eaten);
        }
        return eaten;
    }

    float half, sight;
    uint32_t state;
    int cells = 1;
    std::vector<float> x, z, heading, goalX, goalZ;
    std::vector<uint8_t> stage, diet, kind;
    std::vector<uint32_t> meals, cellStart, cursor, cellOf, order;
};

}  // namespace bench
