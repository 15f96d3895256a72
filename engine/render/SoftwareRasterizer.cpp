/*
 * Turns a frame's mesh batches into a sprite on the CPU. Each triangle goes through world and
 * screen space, gets one colour, and is filled through a depth test into a buffer twice the
 * sprite's size each way. A last pass averages every two-by-two block into one RGBA pixel. The
 * buffers are local, so no state carries over between calls.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

SpritePtr RasterizeMeshes(const RenderFrame& frame) {
    constexpr int kSamples = 2;
    const int w = frame.width * kSamples, h = frame.height * kSamples;
    std::vector<glm::vec4> color(size_t(w) * size_t(h), frame.clearColor);
    std::vector<float> depth(size_t(w) * size_t(h), std::numeric_limits<float>::infinity());
    const glm::mat4 viewProjection = frame.projection * frame.view;
    const RenderSettings& s = frame.settings;
    // The setting holds where the light travels, so it is negated for the dot product below; a
    // zero vector cannot be normalized and becomes light from above.
    const glm::vec3 toLight = glm::length(s.lightDirection) > 0 ? -glm::normalize(s.lightDirection) : glm::vec3(0, 1, 0);

    for (const MeshBatch* batch : frame.batches) {
        const Mesh& mesh = *batch->mesh;
        const Material& mat = *batch->material;
        for (const glm::mat4& model : batch->instances) {
            for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                glm::vec3 world[3], screen[3];
                glm::vec4 vcolor(0.0f);
                bool clipped = false;
                for (int k = 0; k < 3; ++k) {
                    const MeshVertex& v = mesh.vertices[mesh.indices[t + size_t(k)]];
                    world[k] = glm::vec3(model * glm::vec4(v.position, 1.0f));
                    glm::vec4 clip = viewProjection * glm::vec4(world[k], 1.0f);
                    // Nothing is clipped against the near plane: one corner at or behind the
                    // camera drops the whole triangle, since dividing by such a w gives no usable
                    // screen position.
                    if (clip.w <= 1e-6f) clipped = true;
                    glm::vec3 ndc = glm::vec3(clip) / clip.w;
                    screen[k] = {(ndc.x * 0.5f + 0.5f) * float(w), (ndc.y * 0.5f + 0.5f) * float(h), ndc.z};
                    vcolor += v.color / 3.0f;
                }
                if (clipped) continue;
                glm::vec4 base = mat.color * vcolor;
                glm::vec3 lit = glm::vec3(base);
                if (!mat.unlit) {
                    glm::vec3 n = glm::cross(world[1] - world[0], world[2] - world[0]);
                    float len = glm::length(n);
                    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
                    // Turning the normal towards the camera lights both sides alike, whatever the
                    // winding.
                    if (glm::dot(n, frame.cameraPosition - world[0]) < 0.0f) n = -n;
                    lit = lit * (s.ambientColor + s.lightColor * std::max(glm::dot(n, toLight), 0.0f)) + mat.emissive;
                }
                const glm::vec4 out(glm::clamp(lit, 0.0f, 1.0f), base.w);
                auto edge = [](glm::vec3 a, glm::vec3 b, float x, float y) {
                    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
                };
                // Twice the signed area. Dividing by it makes the weights positive inside for
                // either winding: corners (0,0), (4,0), (0,4) give 16, and the sample centre
                // (0.5,0.5) gets 0.75, 0.125 and 0.125. Slivers near zero are skipped before that
                // division.
                float area = edge(screen[0], screen[1], screen[2].x, screen[2].y);
                if (std::abs(area) < 1e-9f) continue;
                int x0 = std::max(0, int(std::floor(std::min({screen[0].x, screen[1].x, screen[2].x}))));
                int x1 = std::min(w - 1, int(std::ceil(std::max({screen[0].x, screen[1].x, screen[2].x}))));
                int y0 = std::max(0, int(std::floor(std::min({screen[0].y, screen[1].y, screen[2].y}))));
                int y1 = std::min(h - 1, int(std::ceil(std::max({screen[0].y, screen[1].y, screen[2].y}))));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        float px = float(x) + 0.5f, py = float(y) + 0.5f;
                        float b0 = edge(screen[1], screen[2], px, py) / area;
                        float b1 = edge(screen[2], screen[0], px, py) / area;
                        float b2 = 1.0f - b0 - b1;
                        if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                        float z = b0 * screen[0].z + b1 * screen[1].z + b2 * screen[2].z;
                        size_t i = size_t(y) * size_t(w) + size_t(x);
                        // Depth outside -1 to 1 is cut per sample; at equal depth the triangle
                        // drawn first stays.
                        if (z < -1.0f || z > 1.0f || z >= depth[i]) continue;
                        depth[i] = z;
                        color[i] = out;
                    }
            }
        }
    }

    auto sprite = std::make_shared<Sprite>();
    sprite->width = frame.width;
    sprite->height = frame.height;
    sprite->pixels.resize(size_t(frame.width) * size_t(frame.height) * 4);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // Average premultiplied samples so edges fade into the clear background.
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const glm::vec4& c = color[size_t(y * kSamples + sy) * size_t(w) + size_t(x * kSamples + sx)];
                    // Weighting by alpha keeps the clear colour out of edges: one opaque red
                    // sample and three of alpha 0 average to (0.25, 0, 0, 0.25), which the
                    // division below turns back into pure red, stored with alpha 64.
                    sum += glm::vec4(glm::vec3(c) * c.w, c.w);
                }
            sum /= float(kSamples * kSamples);
            glm::vec3 rgb = sum.w > 0 ? glm::vec3(sum) / sum.w : glm::vec3(0.0f);
            uint8_t* p = &sprite->pixels[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
            for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f));
            p[3] = uint8_t(std::lround(std::clamp(sum.w, 0.0f, 1.0f) * 255.0f));
        }
    return sprite;
}

}  // namespace engine
