#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ScratchVectors.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

// The live scene: owns every node, runs the component lifecycle and keeps the
// per-hook lists sorted by execution order. One scene is current at a time
// (Scene::Current); a scene reload rebuilds it in place, keeping the nodes
// marked KeepAcrossLoads.
class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current() { return current; }
    static void SetCurrent(Scene* scene) { current = scene; }

    // Scene builders by build index (0 is the game scene).
    static void RegisterBuilder(int buildIndex, Builder builder);
    static bool HasBuilder(int buildIndex);
    // Builds the scene of a build index into this (empty) scene.
    void Build(int buildIndex);
    int BuildIndex() const { return buildIndex; }
    // Requests a reload; it happens at the end of the current frame.
    void LoadScene(int buildIndex) { pendingLoad = buildIndex; }
    bool ReloadPending() const { return pendingLoad >= 0; }
    int LoadCount() const { return loadCount; }

    // A new active node; under parent when given. Outside a build scope its
    // creation is immediate; components added later run their callbacks at once.
    Node* CreateNode(std::string name, Node* parent = nullptr);

    // While a build scope is open, new nodes and components (also components
    // added to live nodes) stay dormant; closing the outermost scope brings
    // them to life (creation callbacks, then enable), so authored fields are
    // set first.
    void BeginBuild() { ++building; }
    void EndBuild();
    bool Building() const { return building > 0; }

    // Deferred destruction: takes effect at FlushDestroyed (end of frame).
    void Destroy(Node* node);
    void Destroy(Component* component);
    // Immediate destruction, for tear-down and tools; callbacks still run.
    void DestroyImmediate(Node* node);
    void KeepAcrossLoads(Node* node);

    const std::vector<Node*>& Roots() const { return roots; }
    size_t NodeCount() const { return nodes.size(); }
    // First node with this name, depth first over the roots; active only.
    Node* FindNode(std::string_view name) const;
    // Every component of a kind on active nodes.
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        FindAll(out);
        return out;
    }
    // The same into a list kept by the caller (emptied first), so a search
    // made again and again allocates nothing once the list has grown.
    template <class T>
    void FindAll(std::vector<T*>& out) const {
        out.clear();
        for (Node* r : roots) r->GetComponentsInChildren<T>(out, false);
    }
    template <class T>
    T* FindFirst() const {
        for (Node* r : roots)
            if (T* t = r->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }

    // Frame phases, called by the frame loop.
    void RunStarts();
    void RunHook(HookList list);
    // End of frame: deferred destruction, then a requested reload.
    void FlushDestroyed();
    void ApplyPendingLoad();
    // Number of components on a hook list (tests, benchmarks).
    size_t HookListSize(HookList list) const;

    // Lifecycle plumbing used by Node and Component.
    void OnComponentAttached(Component* c);
    void SetComponentEnabled(Component* c, bool on);
    void SetNodeActive(Node* node, bool on);
    void Reparent(Node* node, Node* newParent);
    std::vector<Node*>& SiblingsOf(Node* node);

    // One execution order's components on a hook list (nullptr: removed, compacted after the walk).
    struct BucketItems {
        std::vector<Component*> items;
        size_t holes = 0;
    };

private:
    using Bucket = BucketItems;
    struct List {
        std::map<int, Bucket> buckets;
        bool walking = false;
    };

    void Activate(Node* subtreeRoot);
    void Deactivate(Node* subtreeRoot);
    // Sets activeInHierarchy to `on` down from `root` where it changes (a
    // subtree that keeps its state is not entered), listing the changed
    // nodes parents first, in sibling order.
    void FlipActivity(Node* root, bool on, std::vector<Node*>& flipped);
    void BringAlive(Component* c);
    void GoLive(Component* c);
    void GoDormant(Component* c);
    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void Compact(List& list, HookList which);
    void DestroyNow(Node* node, bool unlink = true);
    void CollectSubtree(Node* node, std::vector<Node*>& out) const;
    void DestroyAll(bool keepKept);
    struct StartKey {
        int order;
        uint32_t position;
        auto operator<=>(const StartKey&) const = default;
    };
    void SortForStart(std::vector<Ref<Component>>& batch);

    static inline Scene* current = nullptr;
    static std::map<int, Builder>& Builders();

    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<Node*> roots;
    List lists[int(HookList::Count)];
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Node>> destroyNodes;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<Node*> dormantRoots;
    std::vector<Ref<Component>> dormantComponents;  // added to live nodes inside a build scope
    ScratchVectors<Node*> nodeScratch;
    ScratchVectors<Ref<Node>> refScratch;
    ScratchVectors<Ref<Component>> componentScratch;
    ScratchVectors<StartKey> keyScratch;
    int building = 0;
    int buildIndex = -1;
    int pendingLoad = -1;
    int loadCount = 0;
};

}  // namespace engine
