/*
 * Moves nodes and components through their lifecycle and runs the per-frame hooks. An attached
 * component passes from BringAlive to GoLive, waits in pendingStart until RunStarts has called its
 * OnStart, and only then joins the hook lists that RunHook walks. Going to sleep takes it off
 * those lists again. Work requested during a frame is queued, mostly as Ref entries that read as
 * absent once their target is freed, and is carried out by FlushDestroyed and ApplyPendingLoad.
 * User callbacks can re-enter nearly any of these methods, so flags are set before a callback runs
 * and state is read again after it.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Nodes a freeing's working lists hold room for from their first use.
constexpr size_t kDestroyScratchAtFirst = 256;

// Hands a queue's entries to a working list and empties the queue. Copied,
// not swapped: each list keeps the room it grew to, where swapping would
// trade rooms and let the queue grow again later.
template <class T>
void MoveInto(std::vector<T>& queue, std::vector<T>& work) {
    work.assign(queue.begin(), queue.end());
    // Emptied before the caller handles the entries, so whatever a callback queues meanwhile forms
    // the next round instead of being lost.
    queue.clear();
}
}  // namespace

std::map<int, Scene::Builder>& Scene::Builders() {
    // Constructed on first use, so a builder can be registered from a static initialiser in
    // another source file, whatever the initialisation order.
    static std::map<int, Builder> builders;
    return builders;
}

// Registering an index a second time replaces its earlier builder.
void Scene::RegisterBuilder(int index, Builder builder) { Builders()[index] = std::move(builder); }
bool Scene::HasBuilder(int index) { return Builders().count(index) > 0; }

Scene::Scene() {
    if (!current) current = this;
}

Scene::~Scene() {
    // Teardown callbacks still need the lists and queues, so they run while the scene is whole.
    // The flush then handles what they queued, and clearing nodes frees what is left, such as a
    // node created by a callback.
    DestroyAll(false);
    FlushDestroyed();
    nodes.clear();
    if (current == this) current = nullptr;
}

void Scene::Build(int index) {
    auto it = Builders().find(index);
    if (it == Builders().end()) {
        Log::Error(Format("No scene is registered with build index {0}", index));
        return;
    }
    buildIndex = index;
    BeginBuild();
    it->second(*this);
    EndBuild();
}

Node* Scene::CreateNode(std::string name, Node* parent) {
    auto owned = std::unique_ptr<Node>(new Node(this, std::move(name)));
    Node* node = owned.get();
    // The node's position in the owning vector, kept up to date so that DestroyNow can remove it
    // without a search.
    node->sceneIndex = nodes.size();
    nodes.push_back(std::move(owned));
    node->parent = parent;
    node->epochRoot = parent ? parent->epochRoot : node;
    (parent ? parent->children : roots).push_back(node);
    if (parent) parent->NoteExtentChanged();
    // Only the topmost dormant node is recorded; EndBuild reaches the nodes below it through its
    // subtree. A child made under a dormant parent just takes the flag, also when the scope has
    // closed but that parent has not had its turn to wake.
    if (building > 0 && !(parent && parent->dormant)) {
        node->dormant = true;
        dormantRoots.push_back(node);
    } else if (parent && parent->dormant) {
        node->dormant = true;
    } else {
        node->activeInHierarchy = parent ? parent->activeInHierarchy : true;
        if (node->activeInHierarchy) node->everActive = true;
    }
    return node;
}

void Scene::EndBuild() {
    // Only the outermost scope wakes anything: with building at 2 this call leaves 1 and returns.
    // A call with no scope open does nothing.
    if (building == 0 || --building > 0) return;
    auto wake = nodeScratch.Borrow();
    MoveInto(dormantRoots, *wake);
    auto subtree = nodeScratch.Borrow();
    for (Node* root : *wake) {
        if (!root || root->destroying) continue;
        subtree->clear();
        CollectSubtree(root, *subtree);
        // The flags are cleared over the whole subtree before Activate, because FlipActivity
        // refuses to enter a dormant node.
        for (Node* n : *subtree) n->dormant = false;
        bool parentActive = root->parent ? root->parent->activeInHierarchy : true;
        // A root that was switched off itself, or sits under an inactive parent, stays asleep and
        // is created when it is first activated.
        if (root->activeSelf && parentActive) Activate(root);
    }
    auto late = componentScratch.Borrow();
    MoveInto(dormantComponents, *late);
    for (Ref<Component>& ref : *late)
        if (Component* c = ref.Get(); c && !c->destroying && c->node->activeInHierarchy) BringAlive(c);
}

void Scene::CollectSubtree(Node* node, std::vector<Node*>& out) const {
    out.push_back(node);
    for (Node* c : node->children) CollectSubtree(c, out);
}

void Scene::OnComponentAttached(Component* c) {
    // Read once here and used as the bucket key. RemoveFromLists finds the bucket by the same
    // value, so it must not change while the component is listed.
    c->order = c->ExecutionOrder();
    Node* n = c->node;
    // Nothing is lost by returning: Activate goes over the node's components when it wakes.
    if (n->dormant || !n->activeInHierarchy) return;
    if (building > 0)
        dormantComponents.push_back(c);  // woken with the rest of the build
    else
        BringAlive(c);
}

void Scene::BringAlive(Component* c) {
    if (!c->created) {
        // Set before the call, so a re-entrant BringAlive from inside OnCreate does not run it
        // twice. OnCreate runs for a disabled component too; only the enable below depends on the
        // flag.
        c->created = true;
        CatchFault("OnCreate", c, [c] { c->OnCreate(); });
    }
    if (c->enabled && !c->destroying && !c->live && c->node->activeInHierarchy) GoLive(c);
}

void Scene::GoLive(Component* c) {
    // Set before OnEnable, so a component that disables itself there is seen as live and goes
    // through GoDormant.
    c->live = true;
    CatchFault("OnEnable", c, [c] { c->OnEnable(); });
    if (!c->live) return;  // disabled again from inside OnEnable
    if (c->started) {
        AddToLists(c);
    } else if (!c->startPending) {
        // Keeps one entry per component: disabling and enabling it again before its start does not
        // queue it twice.
        c->startPending = true;
        pendingStart.push_back(c);
    }
}

void Scene::GoDormant(Component* c) {
    c->live = false;
    ++c->activationEpoch;
    // Off the lists before OnDisable runs, so no hook reaches it even if the callback throws.
    RemoveFromLists(c);
    CatchFault("OnDisable", c, [c] { c->OnDisable(); });
}

void Scene::SetComponentEnabled(Component* c, bool on) {
    c->enabled = on;
    c->activeAndEnabled = on && c->node->activeInHierarchy;
    // On a sleeping node only the flags change; BringAlive reads them when the node wakes.
    if (c->node->dormant || !c->node->activeInHierarchy) return;
    if (on)
        BringAlive(c);
    else if (c->live)
        GoDormant(c);
}

void Scene::SetNodeActive(Node* node, bool on) {
    if (on)
        Activate(node);
    else
        Deactivate(node);
}

void Scene::FlipActivity(Node* root, bool on, std::vector<Node*>& flipped) {
    auto stack = nodeScratch.Borrow();
    stack->push_back(root);
    while (!stack->empty()) {
        Node* n = stack->back();
        stack->pop_back();
        // Switching on stops at a node whose own activeSelf is off, so its children stay inactive
        // too. The parent of root is not looked at here; EndBuild and Reparent check it before
        // they call Activate.
        const bool flips = on ? n->activeSelf && !n->dormant && !n->destroying && !n->activeInHierarchy
                              : n->activeInHierarchy;
        if (!flips) continue;
        n->activeInHierarchy = on;
        for (auto& c : n->components) c->activeAndEnabled = on && c->enabled;
        flipped.push_back(n);
        // Pushed in reverse, so that the first sibling is popped first.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack->push_back(*it);
    }
}

void Scene::Activate(Node* root) {
    auto woke = nodeScratch.Borrow();
    // The whole subtree is flipped before the first callback, so an OnEnable sees the final
    // activity of nodes further down.
    FlipActivity(root, true, *woke);
    for (Node* n : *woke) {
        Ref<Node> alive(n);
        n->everActive = true;
        // By index and with the conditions read again each time: a callback may add components,
        // switch the node off or free it. A component added and woken meanwhile is met again here,
        // and BringAlive leaves it as it is.
        for (size_t i = 0; alive && i < n->components.size() && n->activeInHierarchy; ++i) {
            Component* c = n->components[i].get();
            if (!c->destroying) BringAlive(c);
        }
    }
}

void Scene::Deactivate(Node* root) {
    auto slept = nodeScratch.Borrow();
    // With the flags already off, an OnDisable that enables a component of this subtree cannot
    // bring it back to life.
    FlipActivity(root, false, *slept);
    for (Node* n : *slept)
        for (size_t i = 0; i < n->components.size(); ++i) {
            Component* c = n->components[i].get();
            if (c->live) GoDormant(c);
        }
}

void Scene::AddToLists(Component* c) {
    for (int l = 0; l < int(HookList::Count); ++l) {
        uint32_t bit = l == 0 ? HookFrame : (l == 1 ? HookLateFrame : HookPhysicsStep);
        // A listIndex of 0 or more means already listed, so a repeated call adds no second entry.
        if (!(c->hooks & bit) || c->listIndex[l] >= 0) continue;
        Bucket& b = lists[l].buckets[c->order];
        c->listIndex[l] = int(b.items.size());
        b.items.push_back(c);
    }
}

void Scene::RemoveFromLists(Component* c) {
    for (int l = 0; l < int(HookList::Count); ++l) {
        if (c->listIndex[l] < 0) continue;
        Bucket& b = lists[l].buckets[c->order];
        // The slot is blanked, not erased, so a running walk and the other components' indices
        // stay valid. Removing B from A, B, C leaves A, null, C with one hole, and C keeps index
        // 2.
        b.items[size_t(c->listIndex[l])] = nullptr;
        ++b.holes;
        c->listIndex[l] = -1;
    }
}

// Closes the holes in place and keeps the order. A, null, C becomes A, C, and C's listIndex goes
// from 2 to 1. It must not run during a walk of the same list.
void Scene::Compact(List& list, HookList which) {
    int l = int(which);
    for (auto& [order, b] : list.buckets) {
        if (b.holes == 0) continue;
        size_t w = 0;
        for (size_t r = 0; r < b.items.size(); ++r) {
            Component* c = b.items[r];
            if (!c) continue;
            c->listIndex[l] = int(w);
            b.items[w++] = c;
        }
        b.items.resize(w);
        b.holes = 0;
    }
}

void Scene::SortForStart(std::vector<Ref<Component>>& batch) {
    // By execution order, ties in request order. A plain sort on (order,
    // position) keys gives that without the temporary buffer a stable sort
    // allocates on every call.
    auto keys = keyScratch.Borrow();
    for (size_t i = 0; i < batch.size(); ++i) {
        const Component* c = batch[i].Get();
        // Orders 5, 0, 5 give the keys (5,0), (0,1), (5,2), which sort to positions 1, 0, 2. A
        // component that is gone takes order 0, and RunStarts skips it.
        keys->push_back({c ? c->order : 0, uint32_t(i)});
    }
    if (std::is_sorted(keys->begin(), keys->end())) return;
    std::sort(keys->begin(), keys->end());
    auto sorted = componentScratch.Borrow();
    for (const StartKey& k : *keys) sorted->push_back(batch[k.position]);
    batch.assign(sorted->begin(), sorted->end());
}

void Scene::RunStarts() {
    auto batch = componentScratch.Borrow();
    // An OnStart may bring further components to life; they start in this same call, as a later
    // batch sorted on its own.
    while (!pendingStart.empty()) {
        batch->clear();
        MoveInto(pendingStart, *batch);
        SortForStart(*batch);
        for (Ref<Component>& ref : *batch) {
            Component* c = ref.Get();
            if (!c || c->started) continue;
            // Cleared even when the component has gone to sleep, so that its next GoLive can queue
            // it again.
            c->startPending = false;
            if (!c->live) continue;
            c->started = true;
            CatchFault("OnStart", c, [c] { c->OnStart(); });
            // OnStart may have disabled it. If it was disabled and enabled again, GoLive has
            // already listed it and this adds nothing.
            if (c->live) AddToLists(c);
        }
    }
}

namespace {
// One walk per hook, so the loop body is a single virtual call; a hook that
// throws is reported and the walk goes on with the next component.
template <void (Component::*Hook)()>
void WalkBuckets(std::map<int, Scene::BucketItems>& buckets, const char* hookName) {
    // Lowest execution order first. Inserting into a std::map leaves its iterators valid, so a
    // hook may create a bucket for a new order during the walk.
    for (auto& entry : buckets) {
        std::vector<Component*>& items = entry.second.items;
        const size_t n = items.size();  // components added during the walk wait for the next one
        for (size_t i = 0; i < n; ++i) {
            // Components live apart in memory: fetch ahead so the call does not wait on a miss.
            if (i + 16 < n) __builtin_prefetch(items[i + 16]);
            // Read from the vector at its turn: a component removed earlier in the walk is null by
            // now, and an addition may have moved the storage.
            if (Component* c = items[i]) CatchFault(hookName, c, [c] { (c->*Hook)(); });
        }
    }
}
}  // namespace

void Scene::RunHook(HookList which) {
    List& list = lists[int(which)];
    // A nested walk would end in Compact and shift components under the outer walk's index, so
    // some would be missed. The flag is per list, so walks of different lists may nest.
    if (list.walking) {
        static constexpr const char* kNames[] = {"OnFrame", "OnLateFrame", "OnPhysicsStep"};
        Log::Error(Format("Scene::RunHook({0}) was called from inside the {0} walk and was skipped; a hook never "
                          "re-enters its own walk: run the frame from the frame loop, or defer the work with "
                          "InvokeNextFrame",
                          kNames[int(which)]));
        return;
    }
    list.walking = true;
    switch (which) {
        case HookList::Frame: WalkBuckets<&Component::OnFrame>(list.buckets, "OnFrame"); break;
        case HookList::LateFrame: WalkBuckets<&Component::OnLateFrame>(list.buckets, "OnLateFrame"); break;
        case HookList::PhysicsStep: WalkBuckets<&Component::OnPhysicsStep>(list.buckets, "OnPhysicsStep"); break;
        case HookList::Count: break;
    }
    list.walking = false;
    Compact(list, which);
}

size_t Scene::HookListSize(HookList which) const {
    size_t n = 0;
    for (auto& entry : lists[int(which)].buckets) n += entry.second.items.size() - entry.second.holes;
    return n;
}

void Scene::Destroy(Node* node) {
    if (!node || node->destroying) return;
    // Marks the request, so a second one is ignored, and keeps FlipActivity from waking the node.
    // It otherwise stays as it was until the flush.
    node->destroying = true;
    destroyNodes.push_back(node);
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroying) return;
    c->destroying = true;
    destroyComponents.push_back(c);
}

void Scene::FlushDestroyed() {
    // Callbacks can request more destruction, so this repeats until both queues are empty.
    while (!destroyNodes.empty() || !destroyComponents.empty()) {
        auto comps = componentScratch.Borrow();
        MoveInto(destroyComponents, *comps);
        for (Ref<Component>& ref : *comps) {
            Component* c = ref.Get();
            if (!c) continue;
            if (c->live) GoDormant(c);
            if (c->created) CatchFault("OnDestroy", c, [c] { c->OnDestroy(); });
            Node* n = c->node;
            std::erase_if(n->components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            // Rebuilt from the components that remain, since a bit of the removed one may be
            // shared with another.
            uint32_t hooks = 0;
            for (const auto& left : n->components) hooks |= left->hooks;
            if (hooks != n->componentHooks) {
                n->componentHooks = hooks;
                n->Bump();
            }
        }
        auto doomed = refScratch.Borrow();
        MoveInto(destroyNodes, *doomed);
        // A node already freed as part of an earlier entry's subtree reads as absent here.
        for (Ref<Node>& ref : *doomed)
            if (Node* n = ref.Get()) DestroyNow(n);
    }
}

void Scene::DestroyImmediate(Node* node) {
    if (node) DestroyNow(node);
}

void Scene::DestroyNow(Node* node, bool unlink) {
    Ref<Node> alive(node);
    node->destroying = true;
    if (node->activeInHierarchy) Deactivate(node);
    // An OnDisable may have destroyed this very node.
    if (!alive) return;
    auto subtree = nodeScratch.Borrow();
    auto refs = refScratch.Borrow();
    // Room for a whole creature from the first use, so freeing a subtree
    // larger than any before does not grow the lists in a later frame.
    if (subtree->capacity() < kDestroyScratchAtFirst) subtree->reserve(kDestroyScratchAtFirst);
    if (refs->capacity() < kDestroyScratchAtFirst) refs->reserve(kDestroyScratchAtFirst);
    CollectSubtree(node, *subtree);
    // Held as Refs because an OnDestroy may free other nodes of the subtree.
    refs->assign(subtree->begin(), subtree->end());
    for (Ref<Node>& r : *refs) {
        Node* n = r.Get();
        if (!n) continue;
        n->destroying = true;
        for (size_t i = 0; i < n->components.size(); ++i) {
            Component* c = n->components[i].get();
            c->destroying = true;
            if (c->live) GoDormant(c);
            if (c->created) {
                // Cleared before the call, so a nested destruction of the same node does not run
                // OnDestroy again.
                c->created = false;
                CatchFault("OnDestroy", c, [c] { c->OnDestroy(); });
            }
        }
    }
    if (!alive) return;
    // Unlink from the hierarchy, then free every node of the subtree.
    if (unlink) {
        // DestroyAll passes false for unlink because it has already taken the node off the root
        // lists.
        if (node->parent) node->parent->NoteExtentChanged();  // a creature's bound no longer holds it
        std::erase(SiblingsOf(node), node);
        std::erase(dormantRoots, node);
    }
    // Collected afresh, as callbacks may have added or freed nodes below this one.
    subtree->clear();
    CollectSubtree(node, *subtree);
    // Each freed node its own tree, so no read in a destructor below reaches a freed epoch root.
    for (Node* n : *subtree) {
        n->epochRoot = n;
        n->outer = nullptr;
    }
    for (Node* n : *subtree) {
        for (auto& c : n->components) RemoveFromLists(c.get());
        size_t index = n->sceneIndex;
        // Swap with the last and pop: removing B from A, B, C, D leaves A, D, C, and D's
        // sceneIndex becomes 1.
        if (index != nodes.size() - 1) {
            std::swap(nodes[index], nodes.back());
            nodes[index]->sceneIndex = index;
        }
        std::unique_ptr<Node> dead = std::move(nodes.back());
        nodes.pop_back();
        // The children come later in the subtree list and are freed by this loop, so the dying
        // node lets go of its pointers to them.
        dead->children.clear();
    }
}

std::vector<Node*>& Scene::SiblingsOf(Node* node) { return node->parent ? node->parent->children : roots; }

void Scene::Reparent(Node* node, Node* newParent) {
    bool wasActive = node->activeInHierarchy;
    // Must come before parent changes, since SiblingsOf picks the list from the current parent.
    std::erase(SiblingsOf(node), node);
    node->parent = newParent;
    node->LinkEpochs(newParent ? newParent->epochRoot : nullptr);
    (newParent ? newParent->children : roots).push_back(node);
    // EndBuild works out the activity from the parent it finds then.
    if (node->dormant) return;
    bool parentActive = newParent ? newParent->activeInHierarchy : true;
    bool nowActive = node->activeSelf && parentActive && !(newParent && newParent->dormant);
    // A move that leaves the activity unchanged runs no enable or disable callbacks.
    if (nowActive && !wasActive)
        Activate(node);
    else if (!nowActive && wasActive)
        Deactivate(node);
}

void Scene::KeepAcrossLoads(Node* node) {
    if (!node) return;
    // DestroyAll looks at the kept flag on roots only, so the node has to become one.
    if (node->parent) node->SetParent(nullptr, true);
    node->kept = true;
}

Node* Scene::FindNode(std::string_view name) const {
    std::vector<Node*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // An inactive node hides its whole subtree from the search.
        if (!n->activeInHierarchy) continue;
        if (n->name == name) return n;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

void Scene::DestroyAll(bool keepKept) {
    // Take the doomed roots off the root list in one pass (removing them one
    // by one would be quadratic in the number of roots), then destroy them.
    std::vector<Ref<Node>> doomed;
    std::vector<Node*> keep;
    for (Node* r : roots) {
        if (keepKept && r->kept)
            keep.push_back(r);
        else
            doomed.push_back(r);
    }
    // Swapped before anything is destroyed, so teardown callbacks that search the scene no longer
    // find the doomed roots.
    roots.swap(keep);
    std::erase_if(dormantRoots, [keepKept](Node* n) { return n->parent == nullptr && !(keepKept && n->kept); });
    for (Ref<Node>& r : doomed)
        if (Node* n = r.Get()) DestroyNow(n, false);
}

void Scene::ApplyPendingLoad() {
    if (pendingLoad < 0) return;
    int index = pendingLoad;
    // Cleared first, so a load requested by a callback or the builder below stays pending for the
    // next call.
    pendingLoad = -1;
    FlushDestroyed();
    DestroyAll(true);
    // Handles what the teardown callbacks queued before the builder adds new nodes.
    FlushDestroyed();
    ++loadCount;
    // With an unregistered index this only logs, and the scene is left with its kept nodes and
    // whatever the callbacks created.
    Build(index);
}

}  // namespace engine
