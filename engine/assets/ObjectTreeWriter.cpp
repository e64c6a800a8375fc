/*
 * Turns built scene objects into ordered JSON nodes for saving. One TreeWriter serves all roots in
 * three passes: Number gives every object and component an id, WriteFields encodes the component
 * fields and lets the encoder collect the ids they refer to, and Tree assembles the nodes. Each
 * pass must cover all roots before the next begins, because a field may refer to an object in
 * another tree and only referenced ids are written. Problems go into the caller's error list, and
 * the trees are returned even then.
 */
#include "engine/assets/ObjectTreeWriter.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FileReferences.h"

namespace engine {

namespace {

class TreeWriter {
  public:
    explicit TreeWriter(std::vector<std::string>& errors) : encoder(&ids), errors(errors) {}

    // Goes object, components, then children, counting from 1: a root with two components and a
    // child with one gets 1, then 2 and 3, then 4 and 5.
    void Number(const SceneObject& object) {
        ids.emplace(&object, static_cast<std::int64_t>(ids.size() + 1));
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            ids.emplace(&object.ComponentAt(i), static_cast<std::int64_t>(ids.size() + 1));
        }
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            Number(object.Child(i));
        }
    }

    // All fields first: which ids are referenced is known only afterwards.
    void WriteFields(const SceneObject& object) {
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Json json = Json::object();
            JsonFieldWriter writer(json, encoder);
            // Visit is not const, but a writer only reads the fields.
            const_cast<Component&>(object.ComponentAt(i)).Visit(writer);
            fields.push_back(std::move(json));
        }
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            WriteFields(object.Child(i));
        }
    }

    OrderedJson Tree(const SceneObject& object, const std::string& pointer) {
        OrderedJson node = OrderedJson::object();
        PutId(node, object);
        node["name"] = object.Name();
        if (!object.ActiveSelf()) {
            node["active"] = false;
        }
        if (object.Layer() != 0) {
            node["layer"] = object.Layer();
        }
        const Vector3 p = object.LocalPosition();
        if (p != Vector3(0.0f)) {
            node["position"] = {p.x, p.y, p.z};
        }
        const Quaternion q = object.LocalRotation();
        if (q != Quaternion(1.0f, 0.0f, 0.0f, 0.0f)) {
            // Saved with w last, the four-number form that ObjectTreeReader accepts.
            node["rotation"] = {q.x, q.y, q.z, q.w};
        }
        const Vector3 s = object.LocalScale();
        if (s != Vector3(1.0f)) {
            node["scale"] = {s.x, s.y, s.z};
        }
        if (object.ComponentCount() > 0) {
            OrderedJson& list = node["components"] = OrderedJson::array();
            for (size_t i = 0; i < object.ComponentCount(); ++i) {
                list.push_back(ComponentNode(object.ComponentAt(i),
                                             pointer + "/components/" + std::to_string(i)));
            }
        }
        if (object.ChildCount() > 0) {
            OrderedJson& list = node["children"] = OrderedJson::array();
            for (size_t i = 0; i < object.ChildCount(); ++i) {
                list.push_back(Tree(object.Child(i), pointer + "/children/" + std::to_string(i)));
            }
        }
        return node;
    }

  private:
    // Omits ids that nothing refers to, so WriteFields must be done for every root by now. The
    // lookup throws for an object that Number has not seen.
    void PutId(OrderedJson& node, const Object& object) {
        const std::int64_t id = ids.at(&object);
        if (encoder.UsedIds().contains(id)) {
            node["id"] = id;
        }
    }

    OrderedJson ComponentNode(const Component& component, const std::string& pointer) {
        OrderedJson node = OrderedJson::object();
        node["type"] = std::string(component.TypeName());
        // An unregistered type is reported here, since loading creates components by name from a
        // registry. The node is still built.
        if (!ComponentRegistry::Default().HasComponent(component.TypeName())) {
            errors.push_back(pointer + "/type: the component type '" +
                             std::string(component.TypeName()) + "' is not registered");
        }
        PutId(node, component);
        if (!component.Enabled()) {
            node["enabled"] = false;
        }
        // Taken by position, so Tree must visit components in exactly the order of WriteFields: an
        // object's own components first, then its children.
        const Json& written = fields.at(nextFields++);
        for (auto& problem : encoder.Problems(written, pointer + "/fields")) {
            errors.push_back(std::move(problem));
        }
        if (!written.empty()) {
            node["fields"] = ToOrderedJson(written);
        }
        return node;
    }

    // Shared with encoder by address, so the ids added by Number are there when fields are
    // encoded.
    LocalIdsByObject ids;
    FileReferenceEncoder encoder;
    std::vector<Json> fields;  // per component, depth first
    size_t nextFields = 0;
    std::vector<std::string>& errors;
};

}  // namespace

// The roots must not be null. The pointers list gives each root's path for error messages; if it
// is shorter than roots, at throws.
std::vector<OrderedJson> WriteObjectTrees(const std::vector<const SceneObject*>& roots,
                                          const std::vector<std::string>& pointers,
                                          std::vector<std::string>& errors) {
    TreeWriter writer(errors);
    for (const SceneObject* root : roots) {
        writer.Number(*root);
    }
    for (const SceneObject* root : roots) {
        writer.WriteFields(*root);
    }
    std::vector<OrderedJson> trees;
    for (size_t i = 0; i < roots.size(); ++i) {
        trees.push_back(writer.Tree(*roots[i], pointers.at(i)));
    }
    return trees;
}

}  // namespace engine
