/*
 * Turns a glTF file into one baked triangle mesh. LoadGltfMesh checks the extension and location,
 * has tinygltf parse the file through the file callbacks here, then hands the parsed model to a
 * Builder. The Builder walks the node tree, carrying the accumulated transform down, and appends
 * each primitive's vertices and indices to the shared output mesh. ReadAccessor is the one route
 * from raw buffer bytes to values and does the bounds checks. A failure at any step puts a reason
 * in `error` and unwinds as false, and the half-filled mesh is dropped.
 */
#include "engine/render/GltfMesh.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/ColorSpace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr int kMaxNodeDepth = 64;  // a deeper (or cyclic) node tree is refused

bool Inside(const std::string& path, const std::string& folder) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec), root = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Compares whole path elements, not characters: with root /data/content, the path
    // /data/content2/a.bin stops matching at the last root element and counts as outside.
    const auto [end, _] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    return end == root.end();
}

// File access for the reader: only inside the content folder, and paths are
// taken as written (no shell-style expansion).
bool Exists(const std::string& path, void* folder) {
    return Inside(path, *static_cast<const std::string*>(folder)) && fs::is_regular_file(path);
}
std::string AsWritten(const std::string& path, void*) { return path; }
// Repeats the folder test itself, so a read does not depend on Exists having been asked first. An
// empty file succeeds with an empty `out`.
bool ReadWhole(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* folder) {
    if (!Inside(path, *static_cast<const std::string*>(folder))) {
        if (err) *err += path + " lies outside the content folder\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (err) *err += "cannot read " + path + "\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not allowed\n";
    return false;
}
// Images are not drawn; they are not even decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Reporting success lets the load go on; false would make tinygltf fail the whole file over a
    // picture that is not used.
    return true;
}

// Reads accessor `index` as `count` values of up to four floats each.
// Floats, and (normalised) unsigned bytes and shorts, for colours; unsigned
// bytes, shorts and ints for indices.
bool ReadAccessor(const tinygltf::Model& model, int index, int wantComponents, std::vector<glm::vec4>& out,
                  std::string& error) {
    if (index < 0 || size_t(index) >= model.accessors.size()) {
        error = Format("accessor {0} does not exist ({1} accessors)", index, model.accessors.size());
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[size_t(index)];
    const std::string what = Format("accessor {0}", index);
    // These returns use the comma operator: the message is assigned first, then false is returned.
    // A sparse accessor keeps replacement values elsewhere, which the plain read below would miss.
    if (a.sparse.isSparse) return error = what + " is sparse, which is not supported", false;
    const int components = tinygltf::GetNumComponentsInType(uint32_t(a.type));
    const int componentSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    // Three components are accepted where four are wanted, so an RGB COLOR_0 passes; its alpha
    // then stays at the 1 that ReadAccessor starts with.
    if (components < 1 || components > 4 || componentSize < 1 ||
        (wantComponents > 0 && components != wantComponents && !(wantComponents == 4 && components == 3)))
        return error = Format("{0} has the wrong type for its use", what), false;
    if (a.bufferView < 0 || size_t(a.bufferView) >= model.bufferViews.size())
        return error = Format("{0} names buffer view {1}, which does not exist", what, a.bufferView), false;
    const tinygltf::BufferView& view = model.bufferViews[size_t(a.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= model.buffers.size())
        return error = Format("buffer view {0} names buffer {1}, which does not exist", a.bufferView, view.buffer), false;
    const std::vector<unsigned char>& data = model.buffers[size_t(view.buffer)].data;
    // The view's own stride when it sets one, for interleaved data, otherwise the size of one
    // packed element.
    const int stride = a.ByteStride(view);
    const size_t element = size_t(components) * size_t(componentSize);
    if (stride <= 0) return error = what + " has a bad byte stride", false;
    // Written as a subtraction after the offset test, because offset + length from a hostile or
    // broken file could wrap round and look small.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
        return error = Format("buffer view {0} reaches past the end of its buffer", a.bufferView), false;
    // Bytes left in the view from the accessor's start. With 36 bytes of room, 12-byte elements
    // and a stride of 12, (36 - 12) / 12 = 2, so a count of 3 fits and 4 is refused. Testing room
    // < element first keeps the unsigned subtraction from wrapping, and only the last element's
    // own bytes must fit, not its full stride.
    const size_t room = a.byteOffset <= view.byteLength ? view.byteLength - a.byteOffset : 0;
    if (a.count > 0 && (a.byteOffset > view.byteLength || room < element || (a.count - 1) > (room - element) / size_t(stride)))
        return error = Format("{0} reaches past the end of buffer view {1}", what, a.bufferView), false;
    out.resize(a.count);
    const unsigned char* base = data.data() + view.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = base + i * size_t(stride);
        // Components the accessor lacks keep these defaults.
        glm::vec4 v(0.0f, 0.0f, 0.0f, 1.0f);
        for (int c = 0; c < components; ++c) {
            const unsigned char* q = p + size_t(c) * size_t(componentSize);
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                    float f;
                    // Copied bytewise because offsets and strides come from the file, so q may not
                    // be aligned for a float.
                    std::memcpy(&f, q, 4);
                    v[c] = f;
                    break;
                }
                // Normalised bytes map 0..255 onto 0..1, so 51 becomes 0.2; otherwise the number
                // is kept as it is, which indices need.
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v[c] = a.normalized ? float(*q) / 255.0f : float(*q); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, q, 2);
                    v[c] = a.normalized ? float(s) / 65535.0f : float(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t u;
                    std::memcpy(&u, q, 4);
                    v[c] = float(u);  // indices only; exact up to 2^24 vertices
                    break;
                }
                default: return error = what + " has a component type that is not supported", false;
            }
        }
        out[i] = v;
    }
    return true;
}

// A full 16-value matrix wins over translation, rotation and scale. glTF and glm both store
// columns first, so the values are copied straight across.
glm::mat4 LocalMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::dmat4 m;
        std::copy(node.matrix.begin(), node.matrix.end(), glm::value_ptr(m));
        return glm::mat4(m);
    }
    // Builds translation * rotation * scale, so a point is scaled first and moved last: with scale
    // 2 and translation x = 5, x = 1 lands at 7. Absent parts leave the identity.
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m[3] = glm::vec4(float(node.translation[0]), float(node.translation[1]), float(node.translation[2]), 1.0f);
    // glm's quaternion constructor takes w first, hence element 3 leads.
    if (node.rotation.size() == 4)  // x, y, z, w
        m *= glm::mat4_cast(glm::quat(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]),
                                      float(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(float(node.scale[0]), float(node.scale[1]), float(node.scale[2])));
    return m;
}

// Appends to `mesh` as it goes and does not roll back, so after a false return the mesh may hold
// part of the model. It keeps references only; the model and mesh must outlive it.
class Builder {
public:
    Builder(const tinygltf::Model& m, Mesh& out) : model(m), mesh(out) {}

    bool Node(int index, const glm::mat4& parent, int depth, std::string& error) {
        if (index < 0 || size_t(index) >= model.nodes.size())
            return error = Format("node {0} does not exist", index), false;
        // Roots enter at depth 0, so 64 is the last depth visited. In a cycle the depth grows with
        // each step, so the walk ends here instead of exhausting the stack.
        if (depth > kMaxNodeDepth) return error = "the node tree is deeper than 64 levels (or loops)", false;
        const tinygltf::Node& node = model.nodes[size_t(index)];
        const glm::mat4 world = parent * LocalMatrix(node);
        // A negative mesh index means the node only places its children.
        if (node.mesh >= 0 && !MeshAt(node.mesh, world, error)) return false;
        for (int child : node.children)
            if (!Node(child, world, depth + 1, error)) return false;
        return true;
    }

    // Bakes one copy per call, so a mesh named by several nodes appears once for each. The cast
    // turns a negative index into a huge one, which the range test also refuses.
    bool MeshAt(int index, const glm::mat4& world, std::string& error) {
        if (size_t(index) >= model.meshes.size()) return error = Format("mesh {0} does not exist", index), false;
        for (const tinygltf::Primitive& p : model.meshes[size_t(index)].primitives)
            if (!Primitive(p, world, error)) return error = Format("mesh {0}: {1}", index, error), false;
        return true;
    }

private:
    bool Primitive(const tinygltf::Primitive& p, const glm::mat4& world, std::string& error) {
        // A mode of -1 is unset and counts as triangles, the glTF default.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
            return error = Format("primitive mode {0} is not triangles", p.mode), false;
        const auto position = p.attributes.find("POSITION");
        if (position == p.attributes.end()) return error = "a primitive has no POSITION", false;
        std::vector<glm::vec4> positions, normals, colours, indices;
        if (!ReadAccessor(model, position->second, 3, positions, error)) return false;
        const size_t n = positions.size();
        // A missing attribute is not an error: it returns true and leaves `out` empty, which the
        // code below tests to choose its fallback. A present one must match the positions one to
        // one, since both are read with the same i.
        auto optional = [&](const char* name, int components, std::vector<glm::vec4>& out) {
            const auto it = p.attributes.find(name);
            if (it == p.attributes.end()) return true;
            if (!ReadAccessor(model, it->second, components, out, error)) return false;
            if (out.size() != n) return error = Format("{0} has {1} values for {2} positions", name, out.size(), n), false;
            return true;
        };
        if (!optional("NORMAL", 3, normals) || !optional("COLOR_0", 4, colours)) return false;
        std::vector<uint32_t> order;
        if (p.indices >= 0) {
            if (!ReadAccessor(model, p.indices, 1, indices, error)) return false;
            for (const glm::vec4& i : indices) {
                // The negated form also refuses NaN, which a float accessor can carry, before the
                // cast to an integer. The triangle loop indexes the vertices without another
                // check, so it relies on this one.
                if (!(i.x >= 0.0f && i.x < float(n)))
                    return error = Format("index {0} is out of range ({1} vertices)", i.x, n), false;
                order.push_back(uint32_t(i.x));
            }
        } else {
            // Without indices the vertices are taken in file order, three to a triangle.
            for (size_t i = 0; i < n; ++i) order.push_back(uint32_t(i));
        }
        if (order.size() % 3 != 0) return error = Format("{0} indices do not make whole triangles", order.size()), false;

        glm::vec4 factor(1.0f);  // linear, like COLOR_0
        if (p.material >= 0 && size_t(p.material) < model.materials.size()) {
            const std::vector<double>& f = model.materials[size_t(p.material)].pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) factor = glm::vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
        } else if (p.material >= 0) {
            return error = Format("material {0} does not exist", p.material), false;
        }
        // Mirrored on x into the game's left-handed space.
        const glm::mat4 place = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * world;
        // Normals use the inverse transpose of the placement, mirror included, so they stay
        // perpendicular to the surface under uneven scale.
        const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
        // File indices count from this primitive's own first vertex. If the mesh already holds 24
        // vertices, index 2 becomes 26.
        const uint32_t first = uint32_t(mesh.vertices.size());
        for (size_t i = 0; i < n; ++i) {
            MeshVertex v;
            v.position = glm::vec3(place * glm::vec4(glm::vec3(positions[i]), 1.0f));
            v.normal = glm::vec3(0.0f);  // summed from the faces below when the file has none
            if (!normals.empty()) {
                const glm::vec3 nn = turn * glm::vec3(normals[i]);
                // A normal too short to have a direction becomes straight up, avoiding a division
                // by zero.
                v.normal = glm::length(nn) > 1e-12f ? glm::normalize(nn) : glm::vec3(0, 1, 0);
            }
            // Multiplied while still linear and encoded to sRGB only afterwards; the other order
            // would give a different colour. Alpha is neither clamped nor encoded.
            const glm::vec4 linear = (colours.empty() ? glm::vec4(1.0f) : colours[i]) * factor;
            v.color = glm::vec4(LinearToSrgb(glm::clamp(glm::vec3(linear), 0.0f, 1.0f)), linear.w);
            mesh.vertices.push_back(v);
        }
        for (size_t t = 0; t < order.size(); t += 3) {  // the mirror turns the winding; turn it back
            const uint32_t a = first + order[t], b = first + order[t + 1], c = first + order[t + 2];
            mesh.indices.insert(mesh.indices.end(), {a, c, b});
            if (normals.empty()) {  // face normals, summed per vertex
                const glm::vec3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position,
                                pc = mesh.vertices[c].position;
                // Uses the emitted order a, c, b. A file triangle (0,0,0), (1,0,0), (0,1,0) faces
                // +z; mirrored, b is (-1,0,0) and this product is (0,0,1), still +z. It is left
                // unnormalised, so larger faces weigh more in the sum.
                const glm::vec3 face = glm::cross(pc - pa, pb - pa);
                for (uint32_t k : {a, b, c}) mesh.vertices[k].normal += face;
            }
        }
        // Runs after all faces are summed. Vertices used by no triangle, or only by flat ones,
        // have a zero sum and get the up vector.
        if (normals.empty())
            for (size_t i = first; i < mesh.vertices.size(); ++i) {
                glm::vec3& nn = mesh.vertices[i].normal;
                nn = glm::length(nn) > 1e-12f ? glm::normalize(nn) : glm::vec3(0, 1, 0);
            }
        return true;
    }

    const tinygltf::Model& model;
    Mesh& mesh;
};

}  // namespace

MeshPtr LoadGltfMesh(const std::string& path, const std::string& folder, const std::string& name, std::string& error) {
    const std::string extension = fs::path(path).extension().string();
    // The comparison is case-sensitive, so ".GLB" is refused.
    if (extension != ".gltf" && extension != ".glb") return error = "expected a .gltf or .glb file", nullptr;
    if (!Exists(path, const_cast<std::string*>(&folder))) return error = "no such file in the content folder", nullptr;
    tinygltf::TinyGLTF reader;
    std::string readError, warning;
    // Must be set before loading, so that external buffers go through these callbacks too. The
    // cast only fits the folder into the void* they receive; they read it and never change it.
    reader.SetFsCallbacks({&Exists, &AsWritten, &ReadWhole, &RefuseWrite, const_cast<std::string*>(&folder)});
    reader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    const bool read = extension == ".glb" ? reader.LoadBinaryFromFile(&model, &readError, &warning, path)
                                          : reader.LoadASCIIFromFile(&model, &readError, &warning, path);
    if (!read) {
        while (!readError.empty() && (readError.back() == '\n' || readError.back() == ' ')) readError.pop_back();
        return error = readError.empty() ? "not a glTF 2.0 file" : readError, nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    Builder build(model, *mesh);
    bool ok = true;
    if (!model.scenes.empty()) {
        // Falls back to the first scene when the file names no default or one out of range.
        const int scene = model.defaultScene >= 0 && size_t(model.defaultScene) < model.scenes.size() ? model.defaultScene : 0;
        // Once `ok` is false, the remaining nodes are skipped, so the first error message
        // survives.
        for (int node : model.scenes[size_t(scene)].nodes) ok = ok && build.Node(node, glm::mat4(1.0f), 0, error);
    } else {  // no scene: every mesh where it was modelled
        for (size_t m = 0; ok && m < model.meshes.size(); ++m) ok = build.MeshAt(int(m), glm::mat4(1.0f), error);
    }
    if (!ok) return nullptr;
    if (mesh->indices.empty()) return error = "the file has no triangles", nullptr;
    // The Builder writes vertices directly, so the bounds are worked out once here.
    mesh->UpdateBounds();
    return mesh;
}

}  // namespace engine
