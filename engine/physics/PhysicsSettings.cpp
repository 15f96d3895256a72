/*
 * Turns the layer rows that content writes into one symmetric 32-bit mask per layer, and hands
 * gravity and those masks to a physics world. Load fills the fields through the base class, then
 * checks each row alone and each pair of rows, and writes `masks` only once both passes succeed.
 * Each pass runs to its end before giving up, so one load can report several bad rows. ApplyTo
 * pushes whatever masks stand, which before a load means every layer meets every layer.
 */
#include "engine/physics/PhysicsSettings.h"

#include <algorithm>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
bool IsLayer(int layer) { return layer >= 0 && layer <= 31; }
}  // namespace

void PhysicsSettings::Load(const Json& json, AssetLoader& loader) {
    // Compared after the base load, so errors counted before this call do not stop it.
    int before = loader.errorCount;
    Asset::Load(json, loader);
    if (loader.errorCount != before) return;

    // Check every row first; a bad row leaves the matrix as it was. (The
    // loader has already refused misspelt members, which would silently
    // make a row that meets nothing.)
    int rowOf[32];
    std::fill(std::begin(rowOf), std::end(rowOf), -1);
    bool clean = true;
    for (size_t i = 0; i < layers.size(); ++i) {
        const LayerRow& row = layers[i];
        std::string at = "/layers/" + std::to_string(i);
        const Json& written = json["layers"][i];
        // Asks the JSON itself: after reading, an absent "layer" looks like layer 0 and an absent
        // "meets" like an empty list.
        if (!written.contains("layer") || !written.contains("meets")) {
            loader.Error(at, "a layer row needs \"layer\" and \"meets\"");
            clean = false;
            continue;
        }
        // Must precede the `rowOf` lookup, which the layer number indexes.
        if (!IsLayer(row.layer)) {
            loader.Error(at + "/layer", "expected a layer number 0..31, got " + std::to_string(row.layer));
            clean = false;
            continue;
        }
        if (rowOf[row.layer] >= 0) {
            loader.Error(at + "/layer", "layer " + std::to_string(row.layer) + " already has a row (/layers/" +
                                            std::to_string(rowOf[row.layer]) + ")");
            clean = false;
            continue;
        }
        rowOf[row.layer] = int(i);
        for (size_t k = 0; k < row.meets.size(); ++k)
            if (!IsLayer(row.meets[k])) {
                loader.Error(at + "/meets/" + std::to_string(k),
                             "expected a layer number 0..31, got " + std::to_string(row.meets[k]));
                clean = false;
            }
    }
    if (!clean) return;

    uint32_t rows[32] = {};
    for (const LayerRow& row : layers) {
        uint32_t mask = 0;
        for (int other : row.meets) mask |= LayerBit(other);
        rows[row.layer] = mask;
    }
    // Two rows name the same pair: they must agree.
    for (size_t i = 0; i < layers.size(); ++i)
        for (size_t j = i + 1; j < layers.size(); ++j) {
            int a = layers[i].layer, b = layers[j].layer;
            // With row 18 listing 9 but row 9 leaving out 18, only one bit is set: `yes` is 18,
            // `no` is 9, and the later row gets the error.
            bool aMeetsB = rows[a] & LayerBit(b), bMeetsA = rows[b] & LayerBit(a);
            if (aMeetsB == bMeetsA) continue;
            int yes = aMeetsB ? a : b, no = aMeetsB ? b : a;
            loader.Error("/layers/" + std::to_string(j) + "/meets",
                         "layer " + std::to_string(yes) + " meets layer " + std::to_string(no) + " but layer " +
                             std::to_string(no) + " leaves out layer " + std::to_string(yes) +
                             "; the matrix is symmetric, so both rows must say the same");
            clean = false;
        }
    if (!clean) return;

    // Starts from full masks, so nothing of an earlier load remains and rows only clear bits.
    std::fill(std::begin(masks), std::end(masks), kAllLayers);
    for (const LayerRow& row : layers)
        for (int other = 0; other < 32; ++other) {
            bool meet = rows[row.layer] & LayerBit(other);
            if (meet) continue;
            // Clearing both sides reaches layers without a row: row 9 meeting [9, 18] removes bit
            // 9 from the other 30 layers.
            masks[row.layer] &= ~LayerBit(other);
            masks[other] &= ~LayerBit(row.layer);
        }
}

void PhysicsSettings::ApplyTo(PhysicsWorld& world) const {
    world.SetGravity(gravity);
    // Each call also sets the other layer's side of a pair; symmetric masks keep later calls from
    // undoing earlier ones.
    for (int layer = 0; layer < 32; ++layer) world.SetCollisionMask(layer, masks[layer]);
}

}  // namespace engine
