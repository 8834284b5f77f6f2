/*
 * Holds in-memory lists, dictionaries, process messages and menu models behind the CEF interfaces,
 * and turns lists, dictionaries and menus into cefchannel::Value trees and back. Lists and
 * dictionaries keep typed slots, and the same conversion that prepares them for the pipe also
 * makes their deep copies and decides list equality, so one set of rules covers all three. The
 * list and dictionary converters call each other for nested values. A container takes a copy of
 * what is set into it but hands out its own inner object on a get. The command line methods at the
 * end keep switches and arguments apart until argv() joins them.
 */
#include "browser/cef-layer/values.h"

#include <cmath>

namespace ceflayer
{

namespace
{

class ListValue;
class DictionaryValue;

// One element of a list or dictionary; lists and dictionaries inside are
// the container's own (set copies them in).
struct Slot
{
    // Tells which of the fields below counts; the others keep their defaults. A fresh slot is
    // null, which is how SetNull and the gaps made by growing a list get their value.
    cef_value_type_t type = VTYPE_NULL;
    bool boolean = false;
    int integer = 0;
    double number = 0.0;
    CefString text;
    CefRefPtr<CefListValue> list;
    CefRefPtr<CefDictionaryValue> dictionary;
};

// Declared ahead because the class bodies below call them, while their definitions need the
// converters that come later.
CefRefPtr<CefListValue> CopyList(CefRefPtr<CefListValue> p_list);
CefRefPtr<CefDictionaryValue> CopyDictionary(CefRefPtr<CefDictionaryValue> p_dictionary);

// A list over a vector of slots. Reads never convert between types and never fail loudly: a wrong
// type or an index past the end gives the type's empty value. Writes past the end grow the list.
class ListValue : public CefListValue
{
public:
    bool IsValid() override { return true; }
    bool IsOwned() override { return false; }
    bool IsReadOnly() override { return false; }
    bool IsSame(CefRefPtr<CefListValue> p_other) override { return p_other.get() == this; }
    // Compares by content: both sides become channel values first, so nested lists and
    // dictionaries are compared by what they hold and not by pointer. A null other side is
    // unequal.
    bool IsEqual(CefRefPtr<CefListValue> p_other) override
    {
        return p_other != nullptr && cefchannel::SameValue(ListToChannel(this), ListToChannel(p_other));
    }
    CefRefPtr<CefListValue> Copy() override { return CopyList(this); }
    // Growing fills the new places with null slots; shrinking drops the elements at the end.
    // ListFromChannel relies on the null filling.
    bool SetSize(size_t p_size) override
    {
        m_slots.resize(p_size);
        return true;
    }
    size_t GetSize() override { return m_slots.size(); }
    bool Clear() override
    {
        m_slots.clear();
        return true;
    }
    // Later elements move down by one, so indices a caller kept beyond p_index then point one
    // element too far.
    bool Remove(size_t p_index) override
    {
        if (p_index >= m_slots.size())
            return false;
        m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(p_index));
        return true;
    }
    // The one getter that tells a missing element from a null one: VTYPE_INVALID past the end,
    // VTYPE_NULL for a slot that is there but empty.
    CefValueType GetType(size_t p_index) override { return p_index < m_slots.size() ? m_slots[p_index].type : VTYPE_INVALID; }
    bool GetBool(size_t p_index) override { return at(p_index, VTYPE_BOOL) ? m_slots[p_index].boolean : false; }
    int GetInt(size_t p_index) override { return at(p_index, VTYPE_INT) ? m_slots[p_index].integer : 0; }
    // No widening from int: after SetInt(0, 3), GetDouble(0) returns 0.0, since the slot's type is
    // VTYPE_INT. Callers that accept either must ask GetType first.
    double GetDouble(size_t p_index) override { return at(p_index, VTYPE_DOUBLE) ? m_slots[p_index].number : 0.0; }
    CefString GetString(size_t p_index) override
    {
        return at(p_index, VTYPE_STRING) ? m_slots[p_index].text : CefString();
    }
    CefRefPtr<CefDictionaryValue> GetDictionary(size_t p_index) override
    {
        return at(p_index, VTYPE_DICTIONARY) ? m_slots[p_index].dictionary : nullptr;
    }
    // Returns the list held in the slot, not a copy, so changes made through the result show up in
    // this container. SetList works the other way round and cuts the tie to the caller's object.
    CefRefPtr<CefListValue> GetList(size_t p_index) override
    {
        return at(p_index, VTYPE_LIST) ? m_slots[p_index].list : nullptr;
    }
    bool SetNull(size_t p_index) override { return store(p_index, Slot()); }
    bool SetBool(size_t p_index, bool p_value) override
    {
        Slot t_slot;
        t_slot.type = VTYPE_BOOL;
        t_slot.boolean = p_value;
        return store(p_index, std::move(t_slot));
    }
    bool SetInt(size_t p_index, int p_value) override
    {
        Slot t_slot;
        t_slot.type = VTYPE_INT;
        t_slot.integer = p_value;
        return store(p_index, std::move(t_slot));
    }
    bool SetDouble(size_t p_index, double p_value) override
    {
        Slot t_slot;
        t_slot.type = VTYPE_DOUBLE;
        t_slot.number = p_value;
        return store(p_index, std::move(t_slot));
    }
    bool SetString(size_t p_index, const CefString &p_value) override
    {
        Slot t_slot;
        t_slot.type = VTYPE_STRING;
        t_slot.text = p_value;
        return store(p_index, std::move(t_slot));
    }
    bool SetDictionary(size_t p_index, CefRefPtr<CefDictionaryValue> p_value) override
    {
        if (p_value == nullptr)
            return false;
        Slot t_slot;
        t_slot.type = VTYPE_DICTIONARY;
        t_slot.dictionary = CopyDictionary(p_value);
        return store(p_index, std::move(t_slot));
    }
    // The copy is made before the slot is stored, so putting a list into itself stores a snapshot
    // of its earlier content and makes no reference cycle. Null is refused and leaves the list as
    // it was.
    bool SetList(size_t p_index, CefRefPtr<CefListValue> p_value) override
    {
        if (p_value == nullptr)
            return false;
        Slot t_slot;
        t_slot.type = VTYPE_LIST;
        t_slot.list = CopyList(p_value);
        return store(p_index, std::move(t_slot));
    }

private:
    // Checks the range before the type, so the getters may index m_slots directly once this
    // returns true.
    bool at(size_t p_index, cef_value_type_t p_type) const
    {
        return p_index < m_slots.size() && m_slots[p_index].type == p_type;
    }
    // All setters end here. An index past the end grows the list first: storing at index 3 of an
    // empty list gives size 4, with indices 0 to 2 null.
    bool store(size_t p_index, Slot p_slot)
    {
        if (p_index >= m_slots.size())
            m_slots.resize(p_index + 1);
        m_slots[p_index] = std::move(p_slot);
        return true;
    }

    std::vector<Slot> m_slots;
    IMPLEMENT_REFCOUNTING(ListValue);
};

// A dictionary kept as a vector of pairs, so keys come out in the order they were first set.
// Lookup is a linear scan, and store() keeps each key single.
class DictionaryValue : public CefDictionaryValue
{
public:
    bool IsValid() override { return true; }
    bool IsOwned() override { return false; }
    bool IsReadOnly() override { return false; }
    CefRefPtr<CefDictionaryValue> Copy(bool) override { return CopyDictionary(this); }
    size_t GetSize() override { return m_entries.size(); }
    bool Clear() override
    {
        m_entries.clear();
        return true;
    }
    bool HasKey(const CefString &p_key) override { return find(p_key) != nullptr; }
    // Appends to r_keys without emptying it, so a caller that wants just these keys passes an
    // empty list.
    bool GetKeys(KeyList &r_keys) override
    {
        for (const auto &t_entry : m_entries)
            r_keys.push_back(t_entry.first);
        return true;
    }
    bool Remove(const CefString &p_key) override
    {
        for (auto t_entry = m_entries.begin(); t_entry != m_entries.end(); ++t_entry)
            if (t_entry->first == p_key)
            {
                m_entries.erase(t_entry);
                // Leaving at once matters: the erase has invalidated the iterator. Nothing is
                // missed, because a key occurs at most once.
                return true;
            }
        return false;
    }
    CefValueType GetType(const CefString &p_key) override
    {
        Slot *t_slot = find(p_key);
        return t_slot != nullptr ? t_slot->type : VTYPE_INVALID;
    }
    // False stands for a missing key, a value of another type and a stored false alike; HasKey or
    // GetType tells them apart.
    bool GetBool(const CefString &p_key) override
    {
        Slot *t_slot = find(p_key, VTYPE_BOOL);
        return t_slot != nullptr && t_slot->boolean;
    }
    int GetInt(const CefString &p_key) override
    {
        Slot *t_slot = find(p_key, VTYPE_INT);
        return t_slot != nullptr ? t_slot->integer : 0;
    }
    double GetDouble(const CefString &p_key) override
    {
        Slot *t_slot = find(p_key, VTYPE_DOUBLE);
        return t_slot != nullptr ? t_slot->number : 0.0;
    }
    CefString GetString(const CefString &p_key) override
    {
        Slot *t_slot = find(p_key, VTYPE_STRING);
        return t_slot != nullptr ? t_slot->text : CefString();
    }
    CefRefPtr<CefDictionaryValue> GetDictionary(const CefString &p_key) override
    {
        Slot *t_slot = find(p_key, VTYPE_DICTIONARY);
        return t_slot != nullptr ? t_slot->dictionary : nullptr;
    }
    CefRefPtr<CefListValue> GetList(const CefString &p_key) override
    {
        Slot *t_slot = find(p_key, VTYPE_LIST);
        return t_slot != nullptr ? t_slot->list : nullptr;
    }
    bool SetNull(const CefString &p_key) override { return store(p_key, Slot()); }
    bool SetBool(const CefString &p_key, bool p_value) override
    {
        Slot t_slot;
        t_slot.type = VTYPE_BOOL;
        t_slot.boolean = p_value;
        return store(p_key, std::move(t_slot));
    }
    bool SetInt(const CefString &p_key, int p_value) override
    {
        Slot t_slot;
        t_slot.type = VTYPE_INT;
        t_slot.integer = p_value;
        return store(p_key, std::move(t_slot));
    }
    bool SetDouble(const CefString &p_key, double p_value) override
    {
        Slot t_slot;
        t_slot.type = VTYPE_DOUBLE;
        t_slot.number = p_value;
        return store(p_key, std::move(t_slot));
    }
    bool SetString(const CefString &p_key, const CefString &p_value) override
    {
        Slot t_slot;
        t_slot.type = VTYPE_STRING;
        t_slot.text = p_value;
        return store(p_key, std::move(t_slot));
    }
    bool SetDictionary(const CefString &p_key, CefRefPtr<CefDictionaryValue> p_value) override
    {
        if (p_value == nullptr)
            return false;
        Slot t_slot;
        t_slot.type = VTYPE_DICTIONARY;
        t_slot.dictionary = CopyDictionary(p_value);
        return store(p_key, std::move(t_slot));
    }
    bool SetList(const CefString &p_key, CefRefPtr<CefListValue> p_value) override
    {
        if (p_value == nullptr)
            return false;
        Slot t_slot;
        t_slot.type = VTYPE_LIST;
        t_slot.list = CopyList(p_value);
        return store(p_key, std::move(t_slot));
    }

private:
    // Returns the slot of a key, or null when the key is missing or its type differs from p_type.
    // VTYPE_INVALID means any type, which works because no setter stores that type. The pointer
    // goes into m_entries, so it must not be kept across a store or a removal.
    Slot *find(const CefString &p_key, cef_value_type_t p_type = VTYPE_INVALID)
    {
        for (auto &t_entry : m_entries)
            if (t_entry.first == p_key)
                return p_type == VTYPE_INVALID || t_entry.second.type == p_type ? &t_entry.second : nullptr;
        return nullptr;
    }
    // Overwrites in place when the key exists, so a key set again keeps its old position in the
    // order while its type and value are replaced.
    bool store(const CefString &p_key, Slot p_slot)
    {
        Slot *t_slot = find(p_key);
        if (t_slot != nullptr)
            *t_slot = std::move(p_slot);
        else
            m_entries.emplace_back(p_key, std::move(p_slot));
        return true;
    }

    std::vector<std::pair<CefString, Slot>> m_entries;
    IMPLEMENT_REFCOUNTING(DictionaryValue);
};

cefchannel::Value DictionaryToChannel(CefRefPtr<CefDictionaryValue> p_dictionary);
CefRefPtr<CefDictionaryValue> DictionaryFromChannel(const cefchannel::Value &p_value);

// One element, by its type; false for one the pipe cannot carry.
template <class Get> bool ElementToChannel(cef_value_type_t p_type, Get &&p_get, cefchannel::Value &r_value)
{
    switch (p_type)
    {
    case VTYPE_NULL:
        r_value = cefchannel::Value::Null();
        return true;
    case VTYPE_BOOL:
    case VTYPE_INT:
    case VTYPE_DOUBLE:
    case VTYPE_STRING:
    case VTYPE_LIST:
    case VTYPE_DICTIONARY:
        r_value = p_get(p_type);
        return true;
    default:
        return false;
    }
}

// A deep copy by way of the channel form, so it uses only the public interface of p_list and works
// for any implementation of it. It keeps just what the channel can carry. A null list comes back
// as an empty one, not as null.
CefRefPtr<CefListValue> CopyList(CefRefPtr<CefListValue> p_list)
{
    return ListFromChannel(ListToChannel(p_list));
}

CefRefPtr<CefDictionaryValue> CopyDictionary(CefRefPtr<CefDictionaryValue> p_dictionary)
{
    return DictionaryFromChannel(DictionaryToChannel(p_dictionary));
}

// Turns null into an empty dictionary. Entries follow the order of GetKeys, and nested containers
// are converted by recursion.
cefchannel::Value DictionaryToChannel(CefRefPtr<CefDictionaryValue> p_dictionary)
{
    cefchannel::Value t_result = cefchannel::Value::Dictionary();
    if (p_dictionary == nullptr)
        return t_result;
    CefDictionaryValue::KeyList t_keys;
    p_dictionary->GetKeys(t_keys);
    for (const CefString &t_key : t_keys)
    {
        cefchannel::Value t_value;
        auto t_get = [&](cef_value_type_t p_type) -> cefchannel::Value {
            switch (p_type)
            {
            case VTYPE_BOOL:
                return cefchannel::Value::Bool(p_dictionary->GetBool(t_key));
            case VTYPE_INT:
                return cefchannel::Value::Int(p_dictionary->GetInt(t_key));
            case VTYPE_DOUBLE:
                return cefchannel::Value::Double(p_dictionary->GetDouble(t_key));
            case VTYPE_STRING:
                return cefchannel::Value::String(p_dictionary->GetString(t_key).ToString());
            case VTYPE_LIST:
                return ListToChannel(p_dictionary->GetList(t_key));
            // Only VTYPE_DICTIONARY arrives here: ElementToChannel handles null itself and does
            // not call the getter for types it rejects.
            default:
                return DictionaryToChannel(p_dictionary->GetDictionary(t_key));
            }
        };
        // An entry that cannot be carried is left out together with its key, since no other entry
        // depends on its position. A null entry is carried and keeps its key.
        if (!ElementToChannel(p_dictionary->GetType(t_key), t_get, t_value))
            continue;
        t_result.entries.emplace_back(t_key.ToString(), std::move(t_value));
    }
    return t_result;
}

// Gives null when p_value is not a dictionary. Entries go through the setters, so if a key occurs
// twice the later value wins at the earlier position.
CefRefPtr<CefDictionaryValue> DictionaryFromChannel(const cefchannel::Value &p_value)
{
    if (p_value.type != cefchannel::Value::kDictionary)
        return nullptr;
    CefRefPtr<CefDictionaryValue> t_dictionary = NewDictionary();
    for (const auto &t_entry : p_value.entries)
    {
        CefString t_key(t_entry.first);
        const cefchannel::Value &t_value = t_entry.second;
        switch (t_value.type)
        {
        case cefchannel::Value::kNull:
            t_dictionary->SetNull(t_key);
            break;
        case cefchannel::Value::kBool:
            t_dictionary->SetBool(t_key, t_value.boolean);
            break;
        case cefchannel::Value::kInt:
            t_dictionary->SetInt(t_key, t_value.integer);
            break;
        case cefchannel::Value::kDouble:
            t_dictionary->SetDouble(t_key, t_value.number);
            break;
        case cefchannel::Value::kString:
            t_dictionary->SetString(t_key, CefString(t_value.text));
            break;
        case cefchannel::Value::kList: {
            CefRefPtr<CefListValue> t_list = ListFromChannel(t_value);
            // SetList refuses null and its result is not read here, so a null passed on would drop
            // the key without a sign. Failing the whole conversion lets the caller notice.
            if (t_list == nullptr)
                return nullptr;
            t_dictionary->SetList(t_key, t_list);
            break;
        }
        case cefchannel::Value::kDictionary: {
            CefRefPtr<CefDictionaryValue> t_inner = DictionaryFromChannel(t_value);
            if (t_inner == nullptr)
                return nullptr;
            t_dictionary->SetDictionary(t_key, t_inner);
            break;
        }
        }
    }
    return t_dictionary;
}

class ProcessMessage : public CefProcessMessage
{
public:
    // Takes the argument list by reference, without a copy: later changes by whoever passed it are
    // visible in the message. Null is replaced by a new list, so GetArgumentList never returns
    // null.
    ProcessMessage(const CefString &p_name, CefRefPtr<CefListValue> p_arguments)
        : m_name(p_name), m_arguments(p_arguments != nullptr ? p_arguments : NewList())
    {
    }
    bool IsValid() override { return true; }
    bool IsReadOnly() override { return false; }
    // Unlike the constructor, this separates the two messages: the arguments are copied deeply, so
    // filling one leaves the other alone.
    CefRefPtr<CefProcessMessage> Copy() override
    {
        return new ProcessMessage(m_name, CopyList(m_arguments));
    }
    CefString GetName() override { return m_name; }
    CefRefPtr<CefListValue> GetArgumentList() override { return m_arguments; }

private:
    CefString m_name;
    CefRefPtr<CefListValue> m_arguments;
    IMPLEMENT_REFCOUNTING(ProcessMessage);
};

struct MenuItem
{
    cef_menu_item_type_t type = MENUITEMTYPE_COMMAND;
    int command_id = 0;
    CefString label;
    int group_id = -1;
    CefRefPtr<CefMenuModel> submenu;
};

// An ordered menu whose items are found by position or by command id. Ids are not checked for
// duplicates, and searches look at this level only, not inside submenus.
class MenuModel : public CefMenuModel
{
public:
    bool Clear() override
    {
        m_items.clear();
        return true;
    }
    size_t GetCount() override { return m_items.size(); }
    // Separators carry the command id -1, the same number GetCommandIdAt returns past the end;
    // GetTypeAt tells the two cases apart.
    bool AddSeparator() override { return add(MENUITEMTYPE_SEPARATOR, -1, CefString()); }
    bool AddItem(int p_command, const CefString &p_label) override { return add(MENUITEMTYPE_COMMAND, p_command, p_label); }
    bool AddCheckItem(int p_command, const CefString &p_label) override
    {
        return add(MENUITEMTYPE_CHECK, p_command, p_label);
    }
    bool AddRadioItem(int p_command, const CefString &p_label, int p_group) override
    {
        add(MENUITEMTYPE_RADIO, p_command, p_label);
        // add() has just appended the item, so back() is the new one.
        m_items.back().group_id = p_group;
        return true;
    }
    // Returns the very model stored in the item; the caller fills the submenu by adding to it
    // after this call.
    CefRefPtr<CefMenuModel> AddSubMenu(int p_command, const CefString &p_label) override
    {
        add(MENUITEMTYPE_SUBMENU, p_command, p_label);
        m_items.back().submenu = NewMenuModel();
        return m_items.back().submenu;
    }
    // Removes the first item with this id; a second item with the same id stays. The sign check
    // must come before the cast, as -1 would turn into a huge size_t.
    bool Remove(int p_command) override
    {
        int t_index = GetIndexOf(p_command);
        return t_index >= 0 && RemoveAt(static_cast<size_t>(t_index));
    }
    bool RemoveAt(size_t p_index) override
    {
        if (p_index >= m_items.size())
            return false;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(p_index));
        return true;
    }
    int GetIndexOf(int p_command) override
    {
        for (size_t i = 0; i < m_items.size(); i++)
            if (m_items[i].command_id == p_command)
                return static_cast<int>(i);
        return -1;
    }
    int GetCommandIdAt(size_t p_index) override { return p_index < m_items.size() ? m_items[p_index].command_id : -1; }
    CefString GetLabelAt(size_t p_index) override
    {
        return p_index < m_items.size() ? m_items[p_index].label : CefString();
    }
    cef_menu_item_type_t GetTypeAt(size_t p_index) override
    {
        return p_index < m_items.size() ? m_items[p_index].type : MENUITEMTYPE_NONE;
    }
    CefRefPtr<CefMenuModel> GetSubMenuAt(size_t p_index) override
    {
        return p_index < m_items.size() ? m_items[p_index].submenu : nullptr;
    }

private:
    bool add(cef_menu_item_type_t p_type, int p_command, const CefString &p_label)
    {
        MenuItem t_item;
        t_item.type = p_type;
        t_item.command_id = p_command;
        t_item.label = p_label;
        m_items.push_back(std::move(t_item));
        return true;
    }

    std::vector<MenuItem> m_items;
    IMPLEMENT_REFCOUNTING(MenuModel);
};

} // namespace

// The classes above sit in an unnamed namespace, so code elsewhere gets its objects through these
// factory functions and sees only the CEF interfaces.
CefRefPtr<CefListValue> NewList()
{
    return new ListValue();
}

CefRefPtr<CefDictionaryValue> NewDictionary()
{
    return new DictionaryValue();
}

CefRefPtr<CefProcessMessage> NewProcessMessage(const CefString &p_name)
{
    return new ProcessMessage(p_name, nullptr);
}

CefRefPtr<CefProcessMessage> NewProcessMessage(const CefString &p_name, CefRefPtr<CefListValue> p_arguments)
{
    return new ProcessMessage(p_name, p_arguments);
}

CefRefPtr<CefMenuModel> NewMenuModel()
{
    return new MenuModel();
}

// Keeps the length: the result has exactly one item for each index of p_list. Null becomes an
// empty list.
cefchannel::Value ListToChannel(CefRefPtr<CefListValue> p_list)
{
    cefchannel::Value t_result = cefchannel::Value::List();
    if (p_list == nullptr)
        return t_result;
    size_t t_size = p_list->GetSize();
    for (size_t i = 0; i < t_size; i++)
    {
        cefchannel::Value t_value;
        auto t_get = [&](cef_value_type_t p_type) -> cefchannel::Value {
            switch (p_type)
            {
            case VTYPE_BOOL:
                return cefchannel::Value::Bool(p_list->GetBool(i));
            case VTYPE_INT:
                return cefchannel::Value::Int(p_list->GetInt(i));
            case VTYPE_DOUBLE:
                return cefchannel::Value::Double(p_list->GetDouble(i));
            case VTYPE_STRING:
                return cefchannel::Value::String(p_list->GetString(i).ToString());
            case VTYPE_LIST:
                return ListToChannel(p_list->GetList(i));
            default:
                return DictionaryToChannel(p_list->GetDictionary(i));
            }
        };
        // A binary or invalid element goes as null: the indices stay.
        if (!ElementToChannel(p_list->GetType(i), t_get, t_value))
            t_value = cefchannel::Value::Null();
        t_result.items.push_back(std::move(t_value));
    }
    return t_result;
}

// Gives null when p_value is not a list; otherwise the new list has as many elements as p_value.
CefRefPtr<CefListValue> ListFromChannel(const cefchannel::Value &p_value)
{
    if (p_value.type != cefchannel::Value::kList)
        return nullptr;
    CefRefPtr<CefListValue> t_list = NewList();
    // Sized up front so that nulls need no write below and trailing ones survive. For the items 7,
    // null this makes two null slots, then sets index 0 to 7; without it the list would end up
    // with size 1.
    t_list->SetSize(p_value.items.size());
    for (size_t i = 0; i < p_value.items.size(); i++)
    {
        const cefchannel::Value &t_value = p_value.items[i];
        switch (t_value.type)
        {
        case cefchannel::Value::kNull:
            break;
        case cefchannel::Value::kBool:
            t_list->SetBool(i, t_value.boolean);
            break;
        case cefchannel::Value::kInt:
            t_list->SetInt(i, t_value.integer);
            break;
        case cefchannel::Value::kDouble:
            t_list->SetDouble(i, t_value.number);
            break;
        case cefchannel::Value::kString:
            t_list->SetString(i, CefString(t_value.text));
            break;
        case cefchannel::Value::kList: {
            CefRefPtr<CefListValue> t_inner = ListFromChannel(t_value);
            if (t_inner == nullptr)
                return nullptr;
            t_list->SetList(i, t_inner);
            break;
        }
        case cefchannel::Value::kDictionary: {
            CefRefPtr<CefDictionaryValue> t_inner = DictionaryFromChannel(t_value);
            if (t_inner == nullptr)
                return nullptr;
            t_list->SetDictionary(i, t_inner);
            break;
        }
        }
    }
    return t_list;
}

// Writes each item as a list of four: type, command id, label, submenu items. An item without a
// submenu has a null model, for which the recursion returns an empty list, so the fourth place is
// always filled and the recursion ends there.
cefchannel::Value MenuToChannel(CefRefPtr<CefMenuModel> p_model)
{
    cefchannel::Value t_items = cefchannel::Value::List();
    if (p_model == nullptr)
        return t_items;
    size_t t_count = p_model->GetCount();
    for (size_t i = 0; i < t_count; i++)
    {
        cefchannel::Value t_item = cefchannel::Value::List();
        t_item.items.push_back(cefchannel::Value::Int(p_model->GetTypeAt(i)));
        t_item.items.push_back(cefchannel::Value::Int(p_model->GetCommandIdAt(i)));
        t_item.items.push_back(cefchannel::Value::String(p_model->GetLabelAt(i).ToString()));
        t_item.items.push_back(MenuToChannel(p_model->GetSubMenuAt(i)));
        t_items.items.push_back(std::move(t_item));
    }
    return t_items;
}

// Reads the four-part records of MenuToChannel and appends them to p_model, which is not cleared
// first. It stops at the first malformed record and returns false; items added before that one
// stay in the model, so a caller should not take a failed model as complete.
bool MenuFromChannel(const cefchannel::Value &p_items, CefRefPtr<CefMenuModel> p_model)
{
    if (p_items.type != cefchannel::Value::kList || p_model == nullptr)
        return false;
    for (const cefchannel::Value &t_item : p_items.items)
    {
        // The size test has to come first, since the later tests index into the record. The fourth
        // part is checked only for submenus, by the recursive call, which demands a list.
        if (t_item.type != cefchannel::Value::kList || t_item.items.size() < 4 ||
            t_item.items[0].type != cefchannel::Value::kInt || t_item.items[1].type != cefchannel::Value::kInt ||
            t_item.items[2].type != cefchannel::Value::kString)
            return false;
        int t_command = t_item.items[1].integer;
        CefString t_label(t_item.items[2].text);
        switch (t_item.items[0].integer)
        {
        case MENUITEMTYPE_SEPARATOR:
            p_model->AddSeparator();
            break;
        case MENUITEMTYPE_CHECK:
            p_model->AddCheckItem(t_command, t_label);
            break;
        case MENUITEMTYPE_RADIO:
            p_model->AddRadioItem(t_command, t_label, 0);
            break;
        case MENUITEMTYPE_SUBMENU:
            // AddSubMenu puts the empty submenu into the parent and returns it, and the recursion
            // then fills that same object.
            if (!MenuFromChannel(t_item.items[3], p_model->AddSubMenu(t_command, t_label)))
                return false;
            break;
        // Any other type number, plain commands included, becomes an ordinary command item.
        default:
            p_model->AddItem(t_command, t_label);
            break;
        }
    }
    return true;
}

// Names are compared exactly as they were appended, upper and lower case included, so they are
// given without the leading dashes that argv() adds.
bool CommandLine::HasSwitch(const CefString &p_name)
{
    std::string t_name = p_name.ToString();
    for (const auto &t_switch : m_switches)
        if (t_switch.first == t_name)
            return true;
    return false;
}

// The first match wins when a switch was appended more than once. An empty result means either no
// such switch or one without a value; HasSwitch tells which.
CefString CommandLine::GetSwitchValue(const CefString &p_name)
{
    std::string t_name = p_name.ToString();
    for (const auto &t_switch : m_switches)
        if (t_switch.first == t_name)
            return CefString(t_switch.second);
    return CefString();
}

// Adds without looking for an earlier switch of the same name, so repeats are kept and each one
// appears in argv().
void CommandLine::AppendSwitch(const CefString &p_name)
{
    m_switches.emplace_back(p_name.ToString(), std::string());
}

void CommandLine::AppendSwitchWithValue(const CefString &p_name, const CefString &p_value)
{
    m_switches.emplace_back(p_name.ToString(), p_value.ToString());
}

void CommandLine::AppendArgument(const CefString &p_argument)
{
    m_arguments.push_back(p_argument.ToString());
}

// Builds the order program, switches, arguments, whatever order they were appended in. A switch
// "lang" with value "en" becomes "--lang=en"; with an empty value it is just "--lang", without the
// equals sign.
std::vector<std::string> CommandLine::argv() const
{
    std::vector<std::string> t_argv{m_program};
    for (const auto &t_switch : m_switches)
        t_argv.push_back("--" + t_switch.first + (t_switch.second.empty() ? "" : "=" + t_switch.second));
    for (const std::string &t_argument : m_arguments)
        t_argv.push_back(t_argument);
    return t_argv;
}

} // namespace ceflayer
