/*
 * Builds node trees from XML scene and template files. The work takes two passes: FileBuilder
 * first creates the nodes and components in document order and reads their plain values, then goes
 * over the components again to resolve references, which may name nodes written further down.
 * XmlFieldReader does the reading in both passes, driven by each component's Describe, and
 * FileContext holds the nodes made so far and turns errors into a file name and line. An error
 * anywhere ends the load with an exception, and no partial tree is returned.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <pugixml.hpp>

#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Slot.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {

// The base class is built before the members, so the message reads the file name before it is
// moved away. It looks like "menu.xml:12: message".
SceneLoadError::SceneLoadError(std::string file, int line, const std::string& message)
    : std::runtime_error(fmt::format("{}:{}: {}", file, line, message)), file(std::move(file)), line(line) {}

namespace {

// An attribute outside this list is taken as a rectangle's and makes the node a UI rectangle. The
// name "position" is shared: it goes to the rectangle where there is one.
constexpr std::string_view NODE_ATTRIBUTES[] = {"name",  "use",      "active",   "tag",
                                                "layer", "position", "rotation", "scale"};

bool IsNodeAttribute(std::string_view name) {
    return std::find(std::begin(NODE_ATTRIBUTES), std::end(NODE_ATTRIBUTES), name) !=
           std::end(NODE_ATTRIBUTES);
}

// The tokens are views into the given text and must not outlive it. Tabs and line breaks separate
// as well as spaces, so a list may run over several lines.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped here.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, error] = std::from_chars(begin, end, value);
    // The whole text must be used up, so "12px" fails. In that case value has already been set to
    // 12, so it may be used only when the result is true.
    return error == std::errc() && ptr == end;
}

// Empty text gives an empty list, not a failure, which is why the callers test for empty as well.
std::optional<std::vector<float>> ParseFloats(std::string_view text) {
    std::vector<float> values;
    for (auto token : Tokens(text)) {
        float value = 0;
        if (!ParseNumber(token, value)) return std::nullopt;
        values.push_back(value);
    }
    return values;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes "#rrggbb" or "#rrggbbaa" and leaves the test for "#" to the caller. "#ff8000" gives 1, 128
// / 255 = 0.502, 0, and alpha stays 1. The length test also ensures that each pair has its second
// digit.
std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

/// Where a value is read from: the text of an attribute, list token or element, and the element when the
/// value has one (records, lists, maps).
struct Source {
    pugi::xml_node element;
    // None means that no text was given, which is an error for a plain value. An empty string is a
    // value.
    std::optional<std::string> text;
};

/// What the whole file shares while it is read.
struct FileContext {
    std::string fileName;
    std::string_view text;
    ResourceStore& resources;
    std::vector<std::shared_ptr<Node>> roots;
    /// Every node that an element of the file makes, template copies by their root only.
    std::vector<Node*> written;
    /// The parts bound, with the element of their component, to be checked once every reference is.
    std::vector<std::pair<const WidgetBase*, pugi::xml_node>> boundWidgets;

    int LineOf(const pugi::xml_node& node) const {
        const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, node.offset_debug()));
        return 1 +
               static_cast<int>(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
    }
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) const {
        throw SceneLoadError(fileName, LineOf(node), message);
    }
    /// The node at a path whose first name is looked up in the whole file: among the nodes the file writes
    /// itself first, in the order written, and only then inside the copies of templates, so that a node
    /// inside a template never stands in for one of the file's own of the same name.
    Node* FindNode(std::string_view path) const {
        // For "Panel/Title", first is "Panel". Without a slash, find returns npos and substr takes
        // the whole path.
        const auto slash = path.find('/');
        const auto first = path.substr(0, slash);
        for (Node* own : written) {
            if (own->Name() != first) continue;
            if (slash == std::string_view::npos) return own;
            // A node with the right first name but nothing at the rest of the path is passed over,
            // and the search goes on to the next of that name.
            if (Node* below = own->Find(path.substr(slash + 1))) return below;
        }
        for (const auto& root : roots) {
            if (Node* found = root->FindInSubtree(first)) {
                if (slash == std::string_view::npos) return found;
                if (Node* below = found->Find(path.substr(slash + 1))) return below;
            }
        }
        return nullptr;
    }
    /// The node at a path below the node, looked up as FindNode does but only there; "." is the node itself.
    Node* FindBelow(const Node& top, std::string_view path) const {
        if (path == ".") return const_cast<Node*>(&top);
        const auto slash = path.find('/');
        const auto first = path.substr(0, slash);
        const auto rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const auto below = [&](Node* found) -> Node* {
            if (!found || rest.empty()) return found;
            return found->Find(rest);
        };
        for (Node* own : written) {
            // The top node itself may match the first name too, not just the nodes below it.
            if (own->Name() != first || (own != &top && !own->IsChildOf(&top))) continue;
            if (Node* found = below(own)) return found;
        }
        return below(top.FindInSubtree(first));
    }
};

/// Reads described fields from an element. In the first pass it reads values and skips references; in
/// the second, once every node of the file exists, it reads only references.
class XmlFieldReader final : public Fields {
public:
    // A reference can point at a node written later in the file, so no reference can be resolved
    // until the values pass is over for the whole file.
    enum class Pass { Values, References };

    /// The holder, in the second pass, is the component being read, which keeps the resources that its
    /// references name.
    XmlFieldReader(FileContext& file, Pass pass, pugi::xml_node element, const Source* single = nullptr,
                   const Node* node = nullptr, Component* holder = nullptr)
        : file(file), pass(pass), element(element), single(single), node(node), holder(holder) {}

    /// Fails on the first attribute or child element that no field took.
    void CheckAllUsed(std::string_view owner,
                      const std::set<std::string, std::less<>>& alsoAllowed = {}) const {
        for (auto attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            if (!used.contains(name) && !alsoAllowed.contains(name))
                file.Fail(element, fmt::format("{} has no field \"{}\"", owner, name));
        }
        for (auto child : element.children()) {
            // Text between the tags is not an element and is not checked here.
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = child.name();
            if (!used.contains(name) && !alsoAllowed.contains(name))
                file.Fail(child, fmt::format("{} has no field \"{}\"", owner, name));
        }
    }

    void Boolean(const FieldInfo& info, bool& value) override {
        WithText(info, [&](std::string_view text, pugi::xml_node at) {
            if (text == "true" || text == "1")
                value = true;
            else if (text == "false" || text == "0")
                value = false;
            else
                file.Fail(at, fmt::format("\"{}\" is not true or false", text));
        });
    }
    void Integer(const FieldInfo& info, const IntegerField& value) override {
        WithText(info, [&](std::string_view text, pugi::xml_node at) {
            std::int64_t number = 0;
            std::uint64_t unsignedNumber = 0;
            // Signed is tried first. A number above the signed range, such as 9223372036854775808,
            // fails there and is read as unsigned; one too large for both is an error.
            if (ParseNumber(text, number))
                value.Set(number);
            else if (ParseNumber(text, unsignedNumber))
                value.SetUnsigned(unsignedNumber);
            else
                file.Fail(at, fmt::format("\"{}\" is not a whole number", text));
        });
    }
    void Real(const FieldInfo& info, const RealField& value) override {
        WithText(info, [&](std::string_view text, pugi::xml_node at) {
            double number = 0;
            if (!ParseNumber(text, number)) file.Fail(at, fmt::format("\"{}\" is not a number", text));
            value.Set(number);
        });
    }
    void Text(const FieldInfo& info, std::string& value) override {
        WithText(info, [&](std::string_view text, pugi::xml_node) { value = std::string(text); });
    }
    void Vector(const FieldInfo& info, std::span<float> components) override {
        WithText(info, [&](std::string_view text, pugi::xml_node at) {
            // A number never starts with "#", so in a field of four components that sign, or a
            // letter, marks a colour. Fields of other sizes take numbers only.
            if (components.size() == 4 && !text.empty() &&
                (text.front() == '#' || std::isalpha(text.front()))) {
                auto color = text.front() == '#' ? ParseHexColor(text) : file.resources.NamedColor(text);
                if (!color) file.Fail(at, fmt::format("\"{}\" is not a colour", text));
                components[0] = color->r, components[1] = color->g, components[2] = color->b,
                components[3] = color->a;
                return;
            }
            auto values = ParseFloats(text);
            if (!values || values->empty() || values->size() > components.size())
                file.Fail(at,
                          fmt::format("\"{}\" is not a list of up to {} numbers", text, components.size()));
            // Fewer numbers than components are allowed, and the rest keep their values: "1 0 0"
            // for a colour leaves its alpha as it was.
            std::copy(values->begin(), values->end(), components.begin());
        });
    }
    void Enumeration(const FieldInfo& info, const EnumField& value) override {
        WithText(info, [&](std::string_view text, pugi::xml_node at) {
            auto parsed = value.Table().ValueOf(text);
            if (!parsed) {
                std::string names;
                for (const auto& member : value.Table().Members())
                    names += (names.empty() ? "" : ", ") + member.name;
                file.Fail(at, fmt::format("\"{}\" is not one of {}", text, names));
            }
            value.Set(*parsed);
        });
    }
    void Reference(const FieldInfo& info, const ReferenceField& value) override {
        if (info.part) {
            BindWidget(info, value);
            return;
        }
        if (pass != Pass::References) {
            Find(info);  // Marks it as used.
            return;
        }
        // An absent reference leaves the field as it is, whereas an empty text or "none" clears
        // it. In a template copy this is how an element takes away a reference that the template
        // had set.
        auto source = Find(info);
        if (!source) return;
        auto at = source->element ? source->element : element;
        const std::string text = source->text.value_or("");
        if (text.empty() || text == "none") {
            value.Clear();
            return;
        }
        std::shared_ptr<Object> target;
        if (text.front() == '#') {
            Node* node = file.FindNode(std::string_view(text).substr(1));
            if (!node) file.Fail(at, fmt::format("no node \"{}\" in this file", text.substr(1)));
            if (PointAtNodeOrComponent(value, *node)) return;
            file.Fail(at, fmt::format("\"{}\" has nothing that fits this reference", text));
        }
        // Templates come before loaded objects, so where a path has both an .xml file and, say, a
        // picture, the template is tried and the picture is never looked at.
        std::shared_ptr<Object> resource = file.resources.Template(text);
        if (!resource) resource = file.resources.Load(text);
        if (!resource) file.Fail(at, fmt::format("no resource \"{}\"", text));
        if (auto* templateRoot = dynamic_cast<Node*>(resource.get())) {
            if (PointAtNodeOrComponent(value, *templateRoot)) return;
        } else if (value.Point(resource)) {
            if (holder) holder->KeepResource(resource);
            return;
        } else if (const auto* picture = dynamic_cast<const Sprite*>(resource.get());
                   picture && value.Point(picture->SourceTexture())) {
            if (holder) holder->KeepResource(picture->SourceTexture());
            return;  // A picture file also serves where a whole texture is wanted.
        }
        file.Fail(at, fmt::format("the resource \"{}\" does not fit this reference", text));
    }
    void ActionReference(const FieldInfo& info, ActionName& value) override {
        if (pass == Pass::Values) {
            Text(info, value.name);
            return;
        }
        auto source = Find(info);
        // The name was stored in the first pass; here it is only checked, since the nodes above
        // and their components are complete by now. A name that the file did not write is not
        // checked.
        if (!source || value.Empty() || !node) return;
        // A button runs an action of the window or row that holds it, written in the same file.
        if (!FindAction(*node, value.name))
            file.Fail(source->element ? source->element : element,
                      fmt::format("nothing above offers the action \"{}\"", value.name));
    }
    void Record(const FieldInfo& info, const RecordField& value) override {
        auto source = Find(info);
        if (!source) return;
        if (!source->element)
            file.Fail(element, fmt::format("\"{}\" needs an element of its own", info.name));
        // The nested reader runs in the same pass with the same node and holder, so references
        // inside a record are resolved in the second pass as well.
        XmlFieldReader reader(file, pass, source->element, nullptr, node, holder);
        value.Describe(reader);
        if (pass == Pass::Values) reader.CheckAllUsed(info.name.empty() ? source->element.name() : info.name);
    }
    void List(const FieldInfo& info, const ListField& value) override {
        auto source = Find(info);
        if (!source) return;
        std::vector<Source> items;
        // The first child decides the form: if it is an element, each child element is an item;
        // otherwise the text is split into tokens, so "1 2 3" gives three items.
        if (source->element && source->element.first_child().type() == pugi::node_element) {
            for (auto child : source->element.children()) {
                if (child.type() != pugi::node_element) continue;
                items.push_back(ItemSource(child));
            }
        } else if (source->text) {
            for (auto token : Tokens(*source->text)) items.push_back(Source{{}, std::string(token)});
        }
        // Resized in the first pass only. The second pass goes into the same elements and fills in
        // their references.
        if (pass == Pass::Values) value.Resize(items.size());
        // The second bound keeps the loop within the list when it holds fewer elements than the
        // file gives.
        for (std::size_t i = 0; i < items.size() && i < value.Size(); ++i) {
            // A token has no element of its own, so the reader gets the surrounding one, which
            // serves for the line number in errors. The value itself comes from the item passed as
            // the single source.
            XmlFieldReader reader(file, pass, items[i].element ? items[i].element : element, &items[i], node,
                                  holder);
            value.Element(i, reader);
        }
    }
    void Map(const FieldInfo& info, const MapField& value) override {
        auto source = Find(info);
        if (!source || !source->element) return;
        // Clearing in the second pass as well would throw away the values read in the first.
        if (pass == Pass::Values) value.Clear();
        for (auto child : source->element.children()) {
            if (child.type() != pugi::node_element) continue;
            auto key = child.attribute("key");
            if (!key) file.Fail(child, "a map entry needs a key");
            Source item = ItemSource(child);
            XmlFieldReader reader(file, pass, child, &item, node, holder);
            // The key belongs to the entry and not to its value, so it is marked as taken before
            // the value's fields are read.
            reader.used.insert("key");
            if (!value.Value(key.value(), reader))
                file.Fail(child, fmt::format("\"{}\" is not a key here", key.value()));
        }
    }
    void Nullable(const FieldInfo& info, const NullableField& value) override {
        auto source = Find(info);
        if (!source) return;
        if (pass == Pass::Values) {
            std::string tag;
            if (value.IsPolymorphic()) {
                if (!source->element || !source->element.attribute("type"))
                    file.Fail(element, fmt::format("\"{}\" needs a type", info.name));
                tag = source->element.attribute("type").value();
            }
            // The value is created in the first pass only. The second pass finds it there and goes
            // inside to resolve its references.
            if (!value.Emplace(tag))
                file.Fail(source->element ? source->element : element,
                          fmt::format("unknown type \"{}\"", tag));
        }
        if (!value.HasValue()) return;
        if (value.IsPolymorphic()) {
            XmlFieldReader reader(file, pass, source->element, nullptr, node, holder);
            reader.used.insert("type");
            value.Inner(reader);
            if (pass == Pass::Values) reader.CheckAllUsed(info.name);
        } else {
            // Without a type to choose, the value is read straight from the source, so a plain
            // number or text needs no element of its own. The reader points at the local source,
            // which outlives it.
            XmlFieldReader reader(file, pass, source->element ? source->element : element, &*source, node,
                                  holder);
            value.Inner(reader);
        }
    }
    void Custom(const FieldInfo& info, const CustomField& value) override {
        WithText(info, [&](std::string_view text, pugi::xml_node at) {
            if (!value.Read(text)) file.Fail(at, fmt::format("\"{}\" is not a valid value here", text));
        });
    }

private:
    /// A part names a node below the component's own; the file writes no attribute for it.
    void BindWidget(const FieldInfo& info, const ReferenceField& value) {
        // Counted before any early return, because BuildComponent compares the count after the
        // first pass, when nothing is bound yet.
        ++partsSeen;
        if (pass != Pass::References || !node) return;
        Node* target = file.FindBelow(*node, info.name);
        if (!target) {
            if (info.optional) return value.Clear();
            file.Fail(element, fmt::format("{} has no node \"{}\" below it", element.name(), info.name));
        }
        if (!PointAtNodeOrComponent(value, *target)) {
            // An optional part names a node that may hold one: its own node's button, when it has one.
            if (info.optional) return value.Clear();
            file.Fail(element, fmt::format("\"{}\" below {} has nothing that fits its part", info.name,
                                           element.name()));
        }
        // Only noted here. Checking the part at once could fail on a reference that is resolved
        // later.
        file.boundWidgets.emplace_back(info.part, element);
    }

    static Source ItemSource(pugi::xml_node child) {
        Source item{child, std::nullopt};
        // The value attribute comes before the text. An item with neither children nor text counts
        // as the empty string, while one that holds child elements has no text and is read through
        // its element.
        if (auto valueAttribute = child.attribute("value"))
            item.text = valueAttribute.value();
        else if (child.first_child().type() == pugi::node_pcdata || !child.first_child())
            item.text = child.child_value();
        return item;
    }

    bool PointAtNodeOrComponent(const ReferenceField& value, Node& node) {
        auto nodeObject = node.shared_from_this();
        // The node itself is offered first, then its components in order, and the first that the
        // field accepts is taken.
        if (value.Point(nodeObject)) return true;
        for (const auto& component : node.Components())
            if (value.Point(component)) return true;
        return false;
    }

    std::optional<Source> Find(const FieldInfo& info) {
        // A field without a name is the value itself, as for a list item or a map entry: it comes
        // from the single source if there is one, otherwise from the element's own text.
        if (info.name.empty()) {
            if (single) {
                if (single->element && single->element != element) {
                    // A list item's own element is its value's element.
                }
                return *single;
            }
            return Source{element, element.child_value()};
        }
        if (auto attribute = element.attribute(std::string(info.name).c_str())) {
            // Each name that is found is recorded, and CheckAllUsed refuses the rest. This is why
            // a field must be looked up in the first pass even if its value is read in the second.
            used.insert(std::string(info.name));
            return Source{{}, std::string(attribute.value())};
        }
        if (auto child = element.child(std::string(info.name).c_str())) {
            used.insert(std::string(info.name));
            Source source{child, std::nullopt};
            if (auto valueAttribute = child.attribute("value"))
                source.text = valueAttribute.value();
            else if (child.first_child().type() == pugi::node_pcdata)
                source.text = child.child_value();
            return source;
        }
        // The text between a component's tags is its "text" field: <Text>Rest until dawn?</Text>.
        if (info.name == "text" && element.first_child().type() == pugi::node_pcdata)
            return Source{{}, std::string(element.child_value())};
        // A missing field is an error in the first pass only, which has already covered every
        // required field by the time the second runs.
        if (!info.optional && pass == Pass::Values)
            file.Fail(element, fmt::format("{} needs \"{}\"", element.name(), info.name));
        return std::nullopt;
    }

    template <class Read>
    void WithText(const FieldInfo& info, Read read) {
        // Plain values go through here in both passes, but are read in the first only. When the
        // value has no element, errors are reported at the element that holds it.
        auto source = Find(info);
        if (!source || pass != Pass::Values) return;
        auto at = source->element ? source->element : element;
        if (!source->text) file.Fail(at, fmt::format("\"{}\" needs a value", info.name));
        read(*source->text, at);
    }

    FileContext& file;
    Pass pass;
    pugi::xml_node element;
    // Points at a source owned by the caller, which must live as long as the reader. It is null
    // when fields are looked up by name in the element.
    const Source* single;
    const Node* node;
    Component* holder;
    std::set<std::string, std::less<>> used;

public:
    std::size_t partsSeen = 0;
};

// A component whose references wait for the second pass. The element is a handle into the parsed
// document, so the document must still exist when ResolveReferences runs.
struct PendingReferences {
    Component* component;
    pugi::xml_node element;
};

// Call BuildNode for each top element first, and ResolveReferences once after the last of them.
// The builder keeps the components to revisit and the template copies whose slots may be filled.
class FileBuilder {
public:
    explicit FileBuilder(FileContext& file) : file(file) {}

    std::shared_ptr<Node> BuildNode(pugi::xml_node element, Node* parent) {
        std::shared_ptr<Node> node;
        bool fromTemplate = false;
        if (Node* slot = parent ? FindSlot(*parent, element) : nullptr) {
            // The template's slot of that name takes the element: its attributes, components and children.
            node = std::static_pointer_cast<Node>(slot->shared_from_this());
            fromTemplate = true;
        } else if (auto use = element.attribute("use")) {
            std::shared_ptr<Node> original;
            try {
                original = file.resources.Template(use.value());
            } catch (const SceneLoadError& error) {
                file.Fail(element,
                          fmt::format("the template \"{}\" is broken: {}", use.value(), error.what()));
            }
            if (!original) file.Fail(element, fmt::format("no template \"{}\"", use.value()));
            // The store hands the same template to everyone who asks for it, so the file's
            // attributes and children are applied to a copy.
            node = Cloner::Clone(*original);
            fromTemplate = true;
        } else {
            node = Node::Create("Node");
        }
        // A filled slot already has its place in the template's tree and stays there; a new node
        // or copy is put under the parent.
        if (parent && !node->Parent()) node->SetParent(parent, false);
        if (!parent) file.roots.push_back(node);
        if (fromTemplate) filled.insert(node.get());
        ApplyNodeAttributes(element, *node);
        // Added after the name is set and before the children are built, so the list follows
        // document order with parents ahead of their children. FindNode depends on that order.
        file.written.push_back(node.get());

        for (auto child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "Node")
                BuildNode(child, node.get());
            else
                BuildComponent(child, *node, fromTemplate);
        }
        // Runs after the children because a component may have brought a rectangle with it. A node
        // with just a "position" and such a component was placed by its local position above; here
        // the same text becomes the anchored position.
        ApplyRectAttributes(element, *node);
        return node;
    }

    void ResolveReferences() {
        for (const auto& pending : pendingReferences) {
            XmlFieldReader reader(file, XmlFieldReader::Pass::References, pending.element, nullptr,
                                  pending.component->OwnerOrNull(), pending.component);
            pending.component->Describe(reader);
        }
        // A part may need what other references point at (a list's row template), so it is checked last.
        for (const auto& [part, element] : file.boundWidgets)
            if (auto problem = part->Problem(); !problem.empty())
                file.Fail(element, fmt::format("{}: {}", part->Path(), problem));
    }

private:
    /// The slot of a template that a child element of the node fills: a node of the element's name marked
    /// with a Slot, below a template copy (or a slot) that this file made.
    Node* FindSlot(Node& parent, pugi::xml_node element) const {
        const auto name = element.attribute("name");
        // Slots are looked for only under a node that came from a template. Elsewhere an equal
        // name simply makes a new node.
        if (!name || !filled.contains(&parent)) return nullptr;
        Node* found = nullptr;
        parent.VisitSubtree(Search::IncludeInactive, [&](const Node& candidate) {
            if (&candidate != &parent && candidate.Name() == name.value() && candidate.GetComponent<Slot>())
                found = const_cast<Node*>(&candidate);
            // Gives false once a slot is found, so the first match in visiting order is the one
            // used.
            return found == nullptr;
        });
        if (found && element.attribute("use"))
            file.Fail(element, fmt::format("the slot \"{}\" is filled, not replaced: it takes no \"use\"",
                                           name.value()));
        return found;
    }

    void ApplyNodeAttributes(pugi::xml_node element, Node& node) {
        if (auto name = element.attribute("name")) node.SetName(name.value());
        if (auto active = element.attribute("active")) {
            const std::string_view value = active.value();
            if (value != "true" && value != "false") file.Fail(element, "active is true or false");
            node.SetActive(value == "true");
        }
        if (auto tag = element.attribute("tag")) node.SetTag(tag.value());
        if (auto layer = element.attribute("layer")) node.SetLayer(layer.as_int());
        const bool hasRect = node.Rect() != nullptr;
        // On a UI rectangle, "position" is the anchored position and belongs to the rectangle.
        if (auto position = element.attribute("position");
            position && !hasRect && !HasRectAttributes(element))
            node.SetLocalPosition(Vector3(element, position.value(), 0));
        if (auto rotation = element.attribute("rotation")) {
            auto values = ParseFloats(rotation.value());
            if (!values || values->empty() || values->size() > 3)
                file.Fail(element, "rotation is z, or x y z, in degrees");
            // One number is a turn about z, so "90" means the same as "0 0 90". Degrees are
            // converted to radians for the quaternion.
            glm::vec3 euler =
                values->size() == 1 ? glm::vec3(0, 0, (*values)[0]) : Vector3(element, rotation.value(), 0);
            node.SetLocalRotation(glm::quat(glm::radians(euler)));
        }
        if (auto scale = element.attribute("scale")) {
            auto values = ParseFloats(scale.value());
            // One number scales all three axes alike: "2" gives (2, 2, 2), while "2 3" gives (2,
            // 3, 1). Text that is no number falls through to Vector3, which reports it.
            if (values && values->size() == 1)
                node.SetLocalScale(glm::vec3((*values)[0]));
            else
                node.SetLocalScale(Vector3(element, scale.value(), 1));
        }
    }

    // A misspelt attribute also counts here. It adds a rectangle, whose ReadAttribute then refuses
    // the name, and the load fails.
    bool HasRectAttributes(pugi::xml_node element) const {
        for (auto attribute : element.attributes())
            if (!IsNodeAttribute(attribute.name())) return true;
        return false;
    }

    void ApplyRectAttributes(pugi::xml_node element, Node& node) {
        const bool wantsRect = HasRectAttributes(element);
        RectTransform* rect = node.Rect();
        if (!wantsRect && !(rect && element.attribute("position"))) return;
        // Added as its type, so that the frame knows it has nothing to update.
        if (!rect) rect = &node.AddComponent<RectTransform>();
        // Attributes take effect in the order written. An anchor preset resets the position, and
        // the size along a stretched axis, so these have to follow the anchor to last.
        for (auto attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            if (IsNodeAttribute(name) && name != "position") continue;
            std::string error;
            if (!rect->ReadAttribute(name, attribute.value(), error))
                file.Fail(element,
                          error.empty() ? fmt::format("a node has no attribute \"{}\"", name) : error);
        }
    }

    void BuildComponent(pugi::xml_node element, Node& node, bool fromTemplate) {
        const std::string_view type = element.name();
        auto& types = Application::Current().Types();
        Component* component = nullptr;
        if (fromTemplate) {
            // In a template copy the element changes the component that is already there, and
            // optional fields it does not mention keep the template's values. If several have this
            // type, the last one is taken.
            for (const auto& existing : node.Components()) {
                const Component& candidate = *existing;
                // Applied to a reference to a polymorphic object, typeid gives the object's actual
                // class and not Component.
                const auto* name = types.NameOf(typeid(candidate));
                if (name && *name == type) component = existing.get();
            }
        }
        if (!component) {
            auto made = types.Make(type);
            if (!made) file.Fail(element, fmt::format("unknown component \"{}\"", type));
            // The rectangle is added before the component is attached, so that the component finds
            // it there from the start.
            if (made->NeedsRect() && !node.Rect()) node.AddComponent<RectTransform>();
            component = &node.Attach(std::move(made));
        }
        XmlFieldReader reader(file, XmlFieldReader::Pass::Values, element);
        component->Describe(reader);
        reader.CheckAllUsed(type);
        // Each part counts itself when it is described. A Describe that leaves out its base class
        // would leave the base's parts unbound, which this comparison brings to light at load
        // time.
        if (reader.partsSeen != component->WidgetCount())
            file.Fail(element, fmt::format("{} lists only {} of its {} parts: its Describe calls no base's",
                                           type, reader.partsSeen, component->WidgetCount()));
        pendingReferences.push_back({component, element});
    }

    // Coordinates that are not given keep their defaults, zero for x and y and the caller's value
    // for z: "10 20" as a position gives (10, 20, 0).
    glm::vec3 Vector3(pugi::xml_node element, std::string_view text, float defaultZ) {
        auto values = ParseFloats(text);
        if (!values || values->empty() || values->size() > 3)
            file.Fail(element, fmt::format("\"{}\" is not two or three numbers", text));
        glm::vec3 result{0, 0, defaultZ};
        for (std::size_t i = 0; i < values->size(); ++i) result[static_cast<int>(i)] = (*values)[i];
        return result;
    }

    FileContext& file;
    std::vector<PendingReferences> pendingReferences;
    /// The template copies and slots that this file made, whose slots its elements may fill.
    std::set<const Node*> filled;
};

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneLoadError(file.string(), 0, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

SceneLoader::SceneLoader(ResourceStore& resources) : resources(resources) {}

std::vector<std::shared_ptr<Node>> SceneLoader::LoadScene(const std::filesystem::path& file) {
    // The text is a temporary that lives until the call returns, which is long enough for the
    // views that the loader takes of it.
    return LoadSceneText(ReadWholeFile(file), file.string());
}

std::vector<std::shared_ptr<Node>> SceneLoader::LoadSceneText(std::string_view text,
                                                              const std::string& fileName) {
    // Declared ahead of the context and the builder, both of which keep handles into it, so it is
    // destroyed after them.
    pugi::xml_document document;
    FileContext file{fileName, text, resources, {}, {}, {}};
    auto parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        // The parser reports a bare offset and no element here, so the line is counted as in
        // LineOf, with the same limits at both ends.
        const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, parsed.offset));
        const int line = 1 + static_cast<int>(std::count(text.begin(),
                                                         text.begin() + std::min(offset, text.size()), '\n'));
        throw SceneLoadError(fileName, line, parsed.description());
    }
    auto top = document.document_element();
    const std::string_view topName = top.name();
    if (topName != "Scene" && topName != "Template")
        file.Fail(top, "a scene file starts with <Scene> or <Template>");
    FileBuilder builder(file);
    for (auto child : top.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) != "Node")
            file.Fail(child, "only <Node> elements stand at the top of a scene");
        builder.BuildNode(child, nullptr);
    }
    // Has to wait for the last top node, since a reference in the first may name a node in the
    // last.
    builder.ResolveReferences();
    return file.roots;
}

std::shared_ptr<Node> SceneLoader::LoadTemplate(const std::filesystem::path& file) {
    auto roots = LoadScene(file);
    if (roots.size() != 1) throw SceneLoadError(file.string(), 1, "a template holds exactly one root node");
    // Marked once loading has succeeded. A file with no root or several roots is refused before
    // this, and its nodes are released with the local list.
    roots.front()->SetTemplate(true);
    return roots.front();
}

}  // namespace corvel::engine
