// A creature out of sight is left out by one sphere around its root; that
// sphere must hold every part however the parts are turned, and follow every
// change below the root, so the picture is the same as when each mesh was
// tested on its own.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/CompositeMesh.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// The camera at the origin looking along +z (see Culling_test.cpp): at depth
// d it sees x within ±0.289 d, y within ±0.577 d.
class CreatureCulling : public RenderFixture {
protected:
    CreatureCulling() { camera = GetScene().CreateNode("Camera")->AddComponent<Camera>(); }
    // A creature: a root (a contact group, as a creature's is) with a bone
    // holding a part `reach` along +z from the bone.
    struct Creature {
        Node *root, *bone, *part;
    };
    Creature Make(glm::vec3 at, float reach = 0.0f) {
        Creature c;
        c.root = GetScene().CreateNode("Creature");
        c.root->SetContactGroup(true);
        c.root->SetPosition(at);
        Part(c.root);
        c.bone = GetScene().CreateNode("Bone", c.root);
        c.part = GetScene().CreateNode("Part", c.bone);
        c.part->SetLocalPosition({0, 0, reach});
        Part(c.part);
        return c;
    }
    static MeshRenderer* Part(Node* n, MeshPtr mesh = nullptr) {
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = mesh ? std::move(mesh) : Primitives::Get(PrimitiveShape::Box);
        return r;
    }
    // What testing every mesh on its own leaves in (the collector's own rule).
    int DrawnOneByOne() const {
        const Frustum f = Frustum::Of(camera->ProjectionMatrix(Screen::Aspect()) * camera->ViewMatrix());
        int drawn = 0;
        for (MeshRenderer* r : RendererList<MeshRenderer>::Items()) {
            const glm::mat4 world = r->GetNode()->LocalToWorld();
            const glm::vec4 s = r->mesh->BoundingSphere();
            const float scale = std::sqrt(std::max({glm::dot(glm::vec3(world[0]), glm::vec3(world[0])),
                                                    glm::dot(glm::vec3(world[1]), glm::vec3(world[1])),
                                                    glm::dot(glm::vec3(world[2]), glm::vec3(world[2]))}));
            if (!f.Excludes(glm::vec3(world * glm::vec4(glm::vec3(s), 1.0f)), s.w * scale * 1.001f + 1e-4f)) ++drawn;
        }
        return drawn;
    }
    // The shadows testing each on its own leaves in (the collector's own rule).
    int ShadowsOneByOne() const {
        const Frustum f = Frustum::Of(camera->ProjectionMatrix(Screen::Aspect()) * camera->ViewMatrix());
        const float ground = RenderSettings::Current().shadowGroundHeight + 0.02f;
        int drawn = 0;
        for (BlobShadow* s : RendererList<BlobShadow>::Items()) {
            const glm::vec3 pos = s->GetNode()->Position(), scale = s->GetNode()->LossyScale();
            const float r = s->radius * std::max(std::abs(scale.x), std::abs(scale.z));
            if (!f.Excludes({pos.x, ground, pos.z}, r * 1.4143f + 1e-3f)) ++drawn;
        }
        return drawn;
    }
    // Two triangles a shadow; nothing else blended is in these scenes.
    int Shadows() const { return int(renderer->LastFrame().worldVertices.size() / 6); }
    int Drawn() const { return renderer->Stats().meshInstances; }
    int CulledWhole() const { return renderer->Stats().meshesCulledWhole; }
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(CreatureCulling, ACreatureWholeOutOfSightCostsOneTestAndOneReachingInStillDraws) {
    struct Case {
        const char* what;
        glm::vec3 at;
        float reach;
        glm::quat boneTurn;
        glm::vec3 boneScale;
        int drawn, culledWhole;
    };
    const glm::quat none(1, 0, 0, 0);
    const glm::quat left = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));  // +z turns to -x
    const std::vector<Case> cases = {
        {"all of it ahead", {0, 0, 10}, 1.0f, none, glm::vec3(1), 2, 0},
        {"all of it far to the right", {30, 0, 10}, 1.0f, none, glm::vec3(1), 0, 2},
        {"all of it behind the camera", {0, 0, -20}, 1.0f, none, glm::vec3(1), 0, 2},
        {"its root behind, a part reaching ahead", {0, 0, -6}, 16.0f, none, glm::vec3(1), 1, 0},
        {"its root to the right, a bone turned to swing a part in", {12, 0, 20}, 12.0f, left, glm::vec3(1), 1, 0},
        {"its root to the right, a bone scaled to carry a part in", {12, 0, 20}, 3.0f, left, glm::vec3(4), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Creature k = Make(c.at, c.reach);
        k.bone->SetLocalRotation(c.boneTurn);
        k.bone->SetLocalScale(c.boneScale);
        Frame();
        EXPECT_EQ(Drawn(), c.drawn);
        EXPECT_EQ(Drawn(), DrawnOneByOne());
        EXPECT_EQ(renderer->Stats().meshesCulled, 2 - c.drawn);
        EXPECT_EQ(CulledWhole(), c.culledWhole) << "parts left out without reading their nodes";
        EXPECT_EQ(k.root->Seen(), c.drawn > 0);
        GetScene().Destroy(k.root);
        Frame();
    }
}

TEST_F(CreatureCulling, EveryChangeBelowTheRootReachesTheBound) {
    // Each change, made while the creature stands just out of sight, brings a
    // part into view; the very next picture must draw it.
    MeshPtr far = BuildCompositeMesh("Far", {{PrimitiveShape::Box, {-14, 0, 0}, {}, glm::vec3(1), glm::vec4(1)}});
    struct Case {
        const char* what;
        void (*change)(Creature&, const MeshPtr&, Scene&);
        void (*before)(Creature&, const MeshPtr&, Scene&) = nullptr;  // while still in the first picture's state
    };
    const std::vector<Case> cases = {
        {"a part moved", [](Creature& k, const MeshPtr&, Scene&) { k.part->SetLocalPosition({-14, 0, 0}); }},
        {"a bone scaled", [](Creature& k, const MeshPtr&, Scene&) {
             k.part->SetLocalPosition({-1, 0, 0});
             k.bone->SetLocalScale(glm::vec3(14));
         }},
        {"a part's mesh swapped", [](Creature& k, const MeshPtr& m, Scene&) {
             k.part->GetComponent<MeshRenderer>()->mesh = m;
         }},
        {"a part added", [](Creature& k, const MeshPtr& m, Scene& s) {
             Node* n = s.CreateNode("New", k.bone);
             Part(n, m);
         }},
        {"a part carried off to another parent in view", [](Creature& k, const MeshPtr&, Scene& s) {
             Node* holder = s.CreateNode("Holder");
             holder->SetPosition({0, 0, 20});
             k.part->SetParent(holder, false);
         }},
        {"a part's own mesh edited in place", [](Creature& k, const MeshPtr&, Scene&) {
             Mesh& mesh = *k.part->GetComponent<MeshRenderer>()->mesh;
             for (MeshVertex& v : mesh.vertices) v.position.x -= 14.0f;
             ++mesh.version;
         },
         [](Creature& k, const MeshPtr&, Scene&) {
             auto* r = k.part->GetComponent<MeshRenderer>();
             r->mesh = std::make_shared<Mesh>(*r->mesh);
         }},
        {"a part switched on", [](Creature& k, const MeshPtr&, Scene&) {
             k.part->GetComponent<MeshRenderer>()->SetEnabled(true);
         },
         [](Creature& k, const MeshPtr& m, Scene&) {
             auto* r = k.part->GetComponent<MeshRenderer>();
             r->mesh = m;
             r->SetEnabled(false);
         }},
        {"a part with no mesh given one", [](Creature& k, const MeshPtr& m, Scene&) {
             k.part->GetComponent<MeshRenderer>()->mesh = m;
         },
         [](Creature& k, const MeshPtr&, Scene&) { k.part->GetComponent<MeshRenderer>()->mesh = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Creature k = Make({12, 0, 20}, 0.0f);
        if (c.before) c.before(k, far, GetScene());
        Frame();
        ASSERT_EQ(Drawn(), 0);
        c.change(k, far, GetScene());
        Frame();
        EXPECT_GE(Drawn(), 1);
        EXPECT_EQ(Drawn(), DrawnOneByOne());
        GetScene().Destroy(k.root);
        for (Node* n : GetScene().Roots())
            if (n->Name() == "Holder") GetScene().Destroy(n);
        Frame();
    }
}

TEST_F(CreatureCulling, APartMovedAfterANodeBelowWasDestroyedStillReachesTheBound) {
    // A bone that only moves refits the bound from the nodes last walked; a
    // node destroyed in between must not be read again (the sanitizer build
    // catches a read of the freed node) and the move must still count.
    Creature k = Make({12, 0, 20}, 0.0f);
    Node* spare = GetScene().CreateNode("Spare", k.bone);
    GetScene().CreateNode("SpareTip", spare)->SetLocalPosition({0, 1, 0});
    Frame();
    ASSERT_EQ(Drawn(), 0);
    GetScene().Destroy(spare);
    Frame();
    k.part->SetLocalPosition({-14, 0, 0});
    Frame();
    EXPECT_GE(Drawn(), 1);
    EXPECT_EQ(Drawn(), DrawnOneByOne());
}

TEST_F(CreatureCulling, TheSameMeshesAsTestedOneByOneWhateverThePose) {
    // A herd of three-part creatures around the view's edges, bones turned,
    // moved and scaled at random between pictures, parts switched off and on,
    // their meshes swapped and tails handed from one creature to another: the
    // group test may only leave out what each mesh's own test leaves out, and
    // the shadows (under each root and each tail) what their own test does.
    MeshPtr longer = BuildCompositeMesh("Long", {{PrimitiveShape::Box, {-6, 0, 0}, {}, glm::vec3(1), glm::vec4(1)}});
    std::vector<Creature> herd;
    std::vector<Node*> tails;
    for (int i = 0; i < 24; ++i) {
        Creature k = Make({0, 0, 0}, 1.5f);
        k.root->AddComponent<BlobShadow>()->radius = 0.8f;
        Node* tail = GetScene().CreateNode("Tail", k.part);
        tail->SetLocalPosition({0, 1, 2});
        Part(tail);
        tail->AddComponent<BlobShadow>()->radius = 0.4f;
        herd.push_back(k);
        tails.push_back(tail);
    }
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int whole = 0, drawn = 0;
    for (int round = 0; round < 150; ++round) {
        for (Creature& k : herd) {
            const float depth = uniform(-5.0f, 40.0f);
            k.root->SetPosition({uniform(-0.6f, 0.6f) * depth + uniform(-4, 4), uniform(-0.8f, 0.8f) * depth, depth});
            k.root->SetRotation(glm::angleAxis(uniform(0, 6.3f), glm::vec3(0, 1, 0)));
            if (round % 3 == 0) k.bone->SetLocalScale(glm::vec3(uniform(0.3f, 2.5f), uniform(0.3f, 2.5f), uniform(0.3f, 2.5f)));
            k.bone->SetLocalRotation(glm::angleAxis(uniform(0, 6.3f), glm::normalize(glm::vec3(uniform(-1, 1), 1, uniform(-1, 1)))));
            if (round % 5 == 0) k.part->SetLocalPosition({uniform(-3, 3), uniform(-3, 3), uniform(-3, 3)});
        }
        const size_t pick = size_t(rng() % herd.size());
        if (round % 4 == 1) {
            auto* r = (round % 8 == 1 ? herd[pick].root : herd[pick].part)->GetComponent<MeshRenderer>();
            r->SetEnabled(!r->Enabled());
        }
        if (round % 7 == 2) {
            auto* r = tails[pick]->GetComponent<MeshRenderer>();
            r->mesh = r->mesh == longer ? Primitives::Get(PrimitiveShape::Box) : longer;
        }
        if (round % 9 == 3) tails[pick]->SetParent(herd[size_t(rng() % herd.size())].part, false);
        Frame();
        ASSERT_EQ(Drawn(), DrawnOneByOne()) << "round " << round;
        ASSERT_EQ(Shadows(), ShadowsOneByOne()) << "round " << round;
        whole += CulledWhole();
        drawn += Drawn();
    }
    EXPECT_GT(whole, 150) << "whole creatures were left out";
    EXPECT_GT(drawn, 1000) << "and many were drawn";
}

TEST_F(CreatureCulling, AMoveBetweenPicturesIsSeenByTheVeryNextOne) {
    // A creature's group answer is kept from one picture to the next only
    // as far as its test: whatever moved it since, the next picture must
    // draw (or leave out whole) exactly what each part's own test says.
    struct Case {
        const char* what;
        glm::vec3 from;
        float reach;
        int framesBefore;  // pictures taken where it stood first
        int drawnBefore;
        void (*move)(Creature&, Node* carrier);
        int drawn, culledWhole;
    };
    const std::vector<Case> cases = {
        {"walked in from the right", {30, 0, 10}, 1.0f, 1, 0,
         [](Creature& k, Node*) { k.root->SetPosition({0, 0, 10}); }, 2, 0},
        {"walked in after many pictures out of sight", {30, 0, 10}, 1.0f, 5, 0,
         [](Creature& k, Node*) { k.root->SetPosition({0, 0, 10}); }, 2, 0},
        {"came round from behind the camera", {0, 0, -20}, 1.0f, 2, 0,
         [](Creature& k, Node*) { k.root->SetPosition({0, 0, 20}); }, 2, 0},
        {"turned on the spot to swing a far part in", {12, 0, 20}, 12.0f, 1, 0,
         [](Creature& k, Node*) { k.root->SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0))); }, 1, 0},
        {"carried in by what holds it", {30, 0, 10}, 1.0f, 1, 0,
         [](Creature&, Node* carrier) { carrier->SetPosition({-30, 0, 0}); }, 2, 0},
        {"walked out to the left", {0, 0, 10}, 1.0f, 2, 2,
         [](Creature& k, Node*) { k.root->SetPosition({-30, 0, 10}); }, 0, 2},
        {"carried off behind the camera", {0, 0, 10}, 1.0f, 1, 2,
         [](Creature&, Node* carrier) { carrier->SetPosition({0, 0, -40}); }, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* carrier = GetScene().CreateNode("Carrier");
        Creature k = Make(c.from, c.reach);
        k.root->SetParent(carrier, true);
        // Another creature staying in sight, so the picture is never empty.
        Creature still = Make({0, 0, 30}, 0.0f);
        for (int i = 0; i < c.framesBefore; ++i) Frame();
        ASSERT_EQ(Drawn() - 2, c.drawnBefore) << "where it stood first";
        c.move(k, carrier);
        Frame();
        EXPECT_EQ(Drawn() - 2, c.drawn);
        EXPECT_EQ(Drawn(), DrawnOneByOne());
        EXPECT_EQ(CulledWhole(), c.culledWhole);
        EXPECT_EQ(k.root->Seen(), c.drawn > 0);
        GetScene().Destroy(carrier);
        GetScene().Destroy(still.root);
        Frame();
    }
}

TEST_F(CreatureCulling, ACreatureWithNothingToDrawIsLeftAlone) {
    // Pooled creatures lie switched off in their thousands: once no renderer
    // of one asks, its group is not tested again (its root keeps what the
    // last picture said), until a renderer asks once more.
    struct Case {
        const char* what;
        void (*quiet)(Creature&);
        void (*wake)(Creature&);
    };
    const std::vector<Case> cases = {
        {"switched off whole", [](Creature& k) { k.root->SetActive(false); },
         [](Creature& k) { k.root->SetActive(true); }},
        {"its renderers switched off",
         [](Creature& k) {
             k.root->GetComponent<MeshRenderer>()->SetEnabled(false);
             k.part->GetComponent<MeshRenderer>()->SetEnabled(false);
         },
         [](Creature& k) {
             k.root->GetComponent<MeshRenderer>()->SetEnabled(true);
             k.part->GetComponent<MeshRenderer>()->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Creature k = Make({0, 0, 10}, 1.0f);
        Frame();
        ASSERT_TRUE(k.root->Seen());
        c.quiet(k);
        Frame();  // asked for in the last picture: this one may still test it
        k.root->SetPosition({30, 0, 10});
        Frame();
        Frame();
        EXPECT_TRUE(k.root->Seen()) << "tested while it had nothing to draw";
        c.wake(k);
        Frame();
        EXPECT_FALSE(k.root->Seen());
        EXPECT_EQ(CulledWhole(), 2);
        k.root->SetPosition({0, 0, 10});
        Frame();
        EXPECT_EQ(Drawn(), 2);
        GetScene().Destroy(k.root);
        Frame();
    }
}
