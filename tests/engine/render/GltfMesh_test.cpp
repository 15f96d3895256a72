// Mesh assets read from glTF files: what a modelling tool's export becomes,
// and how a broken file is reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/Renderer.h"
#include "support/ContentErrors.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Streamed after a failed assertion, so the loader's own messages show up in the test output.
constexpr auto Errors = testing_support::ErrorsOf;

// One triangle, (0,0,0) (1,0,0) (0,1,0) facing +z in the file's space, with
// 16-bit indices, on a node moved 2 up, painted by a material.
struct Triangle {
    // 44 bytes as Bin() lays them out: 36 of positions, 6 of indices and 2 left zero. Both places
    // have to agree on the length.
    std::string buffers = R"([{"uri": "tri.bin", "byteLength": 44}])";
    std::string accessors = R"([
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])";
    std::string indices = "[0, 1, 2]";
    std::string attributes = R"({"POSITION": 0})";

    // Splices the members above into a fixed frame, so a case breaks one piece by replacing that
    // string before the call. The buffer views stay at bytes 0 to 36 and 36 to 42 whatever the
    // accessors claim.
    std::string Json() const {
        return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
            "nodes": [{"mesh": 0, "translation": [0, 2, 0]}],
            "meshes": [{"primitives": [{"attributes": )" + attributes + R"(, "indices": 1, "material": 0}]}],
            "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.25, 1.0, 1.0]}}],
            "buffers": )" + buffers + R"(,
            "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                            {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
            "accessors": )" + accessors + "}";
    }
    // `index` needs at least three entries, because six bytes are copied from it whatever its
    // size.
    static std::vector<unsigned char> Bin(std::vector<uint16_t> index = {0, 1, 2}) {
        const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        std::vector<unsigned char> b(44, 0);
        std::memcpy(b.data(), p, sizeof p);
        std::memcpy(b.data() + 36, index.data(), 6);
        return b;
    }
};

class GltfMeshes : public testing::Test {
protected:
    GltfMeshes() {
        Renderer::RegisterContentTypes();
        fs::create_directories(root / "models");
    }
    // Takes the files written beside the content folder as well, since those lie in `base` too.
    ~GltfMeshes() override { fs::remove_all(base); }

    // Makes no folders, so the parent has to exist. The stream is a temporary and closes at the
    // end of the statement, which puts the whole file on disk before anything loads it.
    void Write(const fs::path& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    void Write(const fs::path& path, const std::vector<unsigned char>& bytes) const {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Loads meshes/model naming `file`; the asset's mesh, or null.
    MeshPtr Load(Assets& assets, const std::string& file, const std::string& extra = "") {
        // `extra` lands straight after the File value, inside the same object, so it must begin
        // with a comma.
        assets.AddText("meshes/model", R"({"type": "Mesh", "File": ")" + file + "\"" + extra + "}");
        assets.Resolve();
        const MeshAsset* m = assets.Find<MeshAsset>("meshes/model");
        return m ? m->Get() : nullptr;
    }

    // The process id keeps test processes running side by side out of each other's files. `root`
    // is built from `base`, so `base` must stay declared first.
    fs::path base = fs::temp_directory_path() / ("gltf_test_" + std::to_string(::getpid()));
    fs::path root = base / "content";
};

}  // namespace

TEST_F(GltfMeshes, ATriangleLoadsPlacedMirroredAndPaintedByItsMaterial) {
    Write(root / "models/tri.gltf", Triangle{}.Json());
    Write(root / "models/tri.bin", Triangle::Bin());
    Assets assets(root.string());
    const MeshPtr mesh = Load(assets, "models/tri.gltf");
    ASSERT_TRUE(mesh) << Errors(assets);
    EXPECT_EQ(mesh->name, "model") << "the asset file's name, as for built meshes";
    ASSERT_EQ(mesh->vertices.size(), 3u);
    ASSERT_EQ(mesh->indices.size(), 3u);
    // The node lifts it by 2; glTF's +x is the game's -x.
    EXPECT_EQ(mesh->boundsMin, glm::vec3(-1, 2, 0));
    // The corner at x = 1 becomes (-1, 2, 0) and the one at y = 1 becomes (0, 3, 0). These are
    // whole numbers, which floats hold exactly, so plain equality works.
    EXPECT_EQ(mesh->boundsMax, glm::vec3(0, 3, 0));
    // Still facing +z, by its winding and by its normals.
    const glm::vec3 a = mesh->vertices[mesh->indices[0]].position, b = mesh->vertices[mesh->indices[1]].position,
                    c = mesh->vertices[mesh->indices[2]].position;
    // Mirroring x alone would turn the face round: (-1, 0, 0) cross (0, 1, 0) has z = -1. The
    // winding has to be reversed along with it, which is why the corners are read through the
    // indices.
    EXPECT_GT(glm::cross(b - a, c - a).z, 0.0f);
    // The file lists only POSITION, so these normals don't come from it.
    for (const MeshVertex& v : mesh->vertices) EXPECT_NEAR(v.normal.z, 1.0f, 1e-5f);
    // The base colour is linear in glTF; vertex colours are sRGB as authored.
    const glm::vec4 colour = mesh->vertices[0].color;
    // Linear 0.5 is about 0.735 in sRGB and 0.25 about 0.537, while 1 stays 1.
    EXPECT_NEAR(colour.x, LinearToSrgb(0.5f), 1e-4f);
    EXPECT_NEAR(colour.y, LinearToSrgb(0.25f), 1e-4f);
    EXPECT_NEAR(colour.z, 1.0f, 1e-4f);
}

TEST_F(GltfMeshes, ABrokenFileIsAContentErrorNamingIt) {
    struct Case {
        const char* what;
        std::string gltf;  // empty: no file is written
        std::vector<uint16_t> indices;
        std::string file, extra;
        const char* error;  // part of the one error's text
    };
    Triangle outOfRange, noBuffer, badIndex, outside, noView;
    // Four VEC3 floats take 48 bytes, but view 0 holds 36.
    outOfRange.accessors = R"([{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
                               {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])";
    noView.accessors = R"([{"bufferView": 7, "componentType": 5126, "count": 3, "type": "VEC3"},
                           {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])";
    noBuffer.buffers = R"([{"uri": "gone.bin", "byteLength": 44}])";
    // From models/ this leads to the tri.bin in `base`, which does exist, so the case fails on
    // where the file lies and not on its absence.
    outside.buffers = R"([{"uri": "../../tri.bin", "byteLength": 44}])";
    const std::vector<uint16_t> fine = {0, 1, 2};
    const Case cases[] = {
        {"missing file", "", fine, "models/none.gltf", "", "models/none.gltf"},
        {"not JSON", "this is { not json", fine, "models/tri.gltf", "", "models/tri.gltf"},
        {"missing buffer", noBuffer.Json(), fine, "models/tri.gltf", "", "models/tri.gltf"},
        {"accessor past its view", outOfRange.Json(), fine, "models/tri.gltf", "", "accessor 0 reaches past the end"},
        {"accessor on no view", noView.Json(), fine, "models/tri.gltf", "", "buffer view 7, which does not exist"},
        {"index past the vertices", Triangle{}.Json(), {0, 1, 9}, "models/tri.gltf", "", "index 9 is out of range"},
        {"buffer outside the content", outside.Json(), fine, "models/tri.gltf", "", "models/tri.gltf"},
        {"path outside the content", Triangle{}.Json(), fine, "../tri.gltf", "", "inside the content folder"},
        {"not glTF by name", Triangle{}.Json(), fine, "models/tri.obj", "", "expected a .gltf or .glb file"},
        {"file and parts", Triangle{}.Json(), fine, "models/tri.gltf", R"(, "Parts": [{"shape": "Box"}])",
         "either Parts or a File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a case that writes no glTF would find the one left by the case before.
        fs::remove_all(root / "models");
        fs::create_directories(root / "models");
        if (!c.gltf.empty()) Write(root / "models/tri.gltf", c.gltf);
        // Well-formed glTF under the wrong extension, so the name alone is at fault.
        Write(root / "models/tri.obj", Triangle{}.Json());
        Write(root / "models/tri.bin", Triangle::Bin(c.indices));
        Write(base / "tri.bin", Triangle::Bin());  // outside the content folder
        Write(base / "tri.gltf", Triangle{}.Json());
        // Fresh for each case, so the error count starts from nothing.
        Assets assets(root.string());
        EXPECT_EQ(Load(assets, c.file, c.extra), nullptr);
        // One fault must give one error, with no follow-on reports. It asserts because the next
        // line reads the first entry.
        ASSERT_EQ(assets.Errors().size(), 1u) << Errors(assets);
        const std::string text = assets.Errors()[0].Text();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(text.rfind("meshes/model.json: /File: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.error), std::string::npos) << text;
    }
}
