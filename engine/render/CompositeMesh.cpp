/*
 * Turns a JSON list of parts into MeshPart values, and bakes such values into a single mesh.
 * ParseMeshParts checks the entries in order and stops at the first mistake; BuildCompositeMesh
 * appends each part's primitive, moved into the model's space.
 */
#include "engine/render/CompositeMesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

MeshPtr BuildCompositeMesh(std::string name, const std::vector<MeshPart>& parts) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    for (const MeshPart& p : parts) {
        MeshPtr shape = p.segments == 16 ? Primitives::Get(p.shape) : Primitives::Build(p.shape, p.segments);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(QuatFromEuler(p.rotation));
        // Scale acts first, then rotation, then the offset: with scale 2 and position 3 along x,
        // unrotated, a vertex at 1 lands at 5.
        mesh->Append(*shape, glm::scale(m, p.scale), p.color);
    }
    mesh->UpdateBounds();
    return mesh;
}

namespace {

template <int N>
bool ReadVec(const nlohmann::json& obj, const char* key, glm::vec<N, float>& out, const std::string& where,
             std::string& error) {
    auto it = obj.find(key);
    // An absent key is no error: the part keeps its default.
    if (it == obj.end()) return true;
    // A colour may leave out alpha: only three values are then written and alpha stays 1.
    bool ok = it->is_array() && (it->size() == size_t(N) || (N == 4 && it->size() == 3));
    // Every element is checked before one is written, so a bad array leaves the output untouched.
    if (ok)
        for (const auto& v : *it) ok = ok && v.is_number();
    if (!ok) {
        error = Format("{0}.{1}: expected an array of {2} numbers", where, key, N);
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i) out[int(i)] = (*it)[i].get<float>();
    return true;
}

}  // namespace

bool ParseMeshParts(const nlohmann::json& parts, std::string_view file, std::vector<MeshPart>& out,
                    std::string& error) {
    // After a failure the list still holds the parts before the bad one: two if parts[2] is wrong.
    out.clear();
    if (!parts.is_array()) {
        error = Format("{0}: parts: expected an array of parts", file);
        return false;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const nlohmann::json& p = parts[i];
        std::string where = Format("{0}: parts[{1}]", file, i);
        if (!p.is_object()) {
            error = where + ": expected an object";
            return false;
        }
        MeshPart part;
        auto shape = p.find("shape");
        if (shape == p.end() || !shape->is_string()) {
            error = where + ".shape: missing; expected box, sphere, capsule, cylinder, cone or plane";
            return false;
        }
        if (!Primitives::FromName(shape->get<std::string>(), part.shape)) {
            error = Format("{0}.shape: unknown shape '{1}'; expected box, sphere, capsule, cylinder, cone or plane",
                           where, shape->get<std::string>());
            return false;
        }
        // The chain stops at the first bad field, so the error names that one. "segments" is not
        // read here: parsed parts keep 16.
        if (!ReadVec<3>(p, "position", part.position, where, error) ||
            !ReadVec<3>(p, "rotation", part.rotation, where, error) ||
            !ReadVec<3>(p, "scale", part.scale, where, error) || !ReadVec<4>(p, "color", part.color, where, error))
            return false;
        out.push_back(part);
    }
    return true;
}

}  // namespace engine
