// Registering types with reflection. In a component's .cpp file:
//
//   AXESTORM_REGISTER_COMPONENT(Preloading) {
//       type.field("Game_ini_coins", &Preloading::Game_ini_coins)
//           .method("StartLoading", &Preloading::StartLoading);
//   }
//
// and for a nested record type (a plain struct used as a field):
//
//   AXESTORM_REGISTER_RECORD(LevelRecord) { type.field("Camera", &LevelRecord::Camera); }
#pragma once

#include <string>
#include <type_traits>

#include "platform/runtime/component.hpp"
#include "platform/runtime/field_codec.hpp"
#include "platform/runtime/reflection.hpp"

namespace platform {

// Fills a TypeInfo through chained calls, turning typed member pointers into functions that take
// the owner as void*. Those functions capture what they need by value, so they stay usable after
// the builder is gone. The builder itself only refers to the TypeInfo, which must outlive it.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // The registered base type whose fields and methods this type inherits.
    template <class B> TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        // The base must already be registered. The macros below register through static objects,
        // which are initialised in source order within one .cpp, while the language sets no such
        // order between separate files.
        info_.base = TypeRegistry::instance().find(typeid(B));
        if (!info_.base) throw std::logic_error(info_.name + ": base type registered after it");
        return *this;
    }

    template <class F> TypeBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<F>::kind();
        f.is_reference = holds_references<F>;
        f.get = [member](const void* owner) { return FieldCodec<F>::to_value(self(owner)->*member); };
        f.set = [member](void* owner, const Value& v) { FieldCodec<F>::from_value(self(owner)->*member, v); };
        // check takes no owner, so a value can be tested against the field's type without an
        // instance.
        f.check = [](const Value& v) { FieldCodec<F>::check(v); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A process-wide value (static member) that scenarios can read and set by type and name.
    template <class F> TypeBuilder& static_field(std::string name, F* variable) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<F>::kind();
        f.is_static = true;
        // Both accessors ignore the owner and go straight to the variable, which must stay valid
        // for as long as the field is used.
        f.get = [variable](const void*) { return FieldCodec<F>::to_value(*variable); };
        f.set = [variable](void*, const Value& v) { FieldCodec<F>::from_value(*variable, v); };
        f.check = [](const Value& v) { FieldCodec<F>::check(v); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through custom accessors (for values kept behind a setter).
    TypeBuilder& add_field(FieldInfo field) {
        info_.fields.push_back(std::move(field));
        return *this;
    }

    // A field read and written through a getter and a setter of the type.
    template <class F> TypeBuilder& property(std::string name, F (T::*getter)() const, void (T::*setter)(F)) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<F>::kind();
        f.is_reference = holds_references<F>;
        f.get = [getter](const void* owner) { return FieldCodec<F>::to_value((self(owner)->*getter)()); };
        // Converts into a temporary first, so the setter is not reached if the conversion throws.
        // F is deduced from getter and setter alike: a getter returning std::string does not match
        // a setter taking const std::string&.
        f.set = [setter](void* owner, const Value& v) {
            F value{};
            FieldCodec<F>::from_value(value, v);
            (self(owner)->*setter)(value);
        };
        f.check = [](const Value& v) { FieldCodec<F>::check(v); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& method(std::string name, void (T::*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
        // A method without parameters ignores whatever Value it is called with.
        m.call = [fn](void* owner, const Value&) { (self(owner)->*fn)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    template <class A> TypeBuilder& method(std::string name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        m.arity = 1;
        m.parameter = argument_kind<Arg>();
        // The name is copied into the function because m is moved into the list below. An empty
        // Value is refused up front unless the parameter can represent "nothing", so a forgotten
        // argument does not silently become a default. The converted argument is a local: a method
        // taking it by reference must not keep that reference after returning.
        m.call = [fn, method_name = m.name](void* owner, const Value& v) {
            if (v.empty() && !accepts_empty<Arg>())
                throw FieldError(fmt::format("{} needs an argument ({})", method_name, argument_kind<Arg>()));
            Arg argument{};
            convert_argument(argument, v);
            (self(owner)->*fn)(argument);
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    // For a component the void* must have been made from a Component*, not from a T*. Going back
    // through Component lets the compiler adjust the address when Component is not the first base
    // of T. For other types the owner is the address of the T itself.
    static T* self(const void* owner) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(const_cast<void*>(owner)));
        else
            return static_cast<T*>(const_cast<void*>(owner));
    }
    template <class Arg> static std::string argument_kind() {
        if constexpr (std::is_pointer_v<Arg>) return "reference";
        else return FieldCodec<Arg>::kind();
    }
    template <class Arg> static constexpr bool accepts_empty() {
        return std::is_pointer_v<Arg> || holds_references<Arg> || std::is_same_v<Arg, Value>;
    }
    // Arguments take the field conversions; a raw pointer argument takes a reference.
    template <class Arg> static void convert_argument(Arg& out, const Value& v) {
        // A raw pointer is converted through a Ref, so it follows the same rules as a reference
        // field. If the Ref is empty or its target is gone, the method receives null and has to
        // cope with it.
        if constexpr (std::is_pointer_v<Arg>) {
            Ref<std::remove_pointer_t<Arg>> ref;
            FieldCodec<Ref<std::remove_pointer_t<Arg>>>::from_value(ref, v);
            out = ref.get();
        } else {
            FieldCodec<Arg>::from_value(out, v);
        }
    }

    TypeInfo& info_;
};

// Adds T to the registry; only component types get hooks and a factory. An abstract component, or
// one without a default constructor, is still registered and can serve as a base, but has no
// factory, so GameObject::add_component(const TypeInfo&) throws for it.
template <class T>
TypeInfo& register_type(std::string name) {
    TypeInfo& info = TypeRegistry::instance().add(std::move(name), typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        info.is_component = true;
        info.hooks = component_hooks<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    return info;
}

// Does its work in the constructor, so defining a static object of this type is enough to register
// T. The entry is added first, then describe fills in its fields and methods.
template <class T> struct TypeRegistration {
    TypeRegistration(const char* name, void (*describe)(TypeBuilder<T>&)) {
        TypeBuilder<T> builder(register_type<T>(name));
        describe(builder);
    }
};

}  // namespace platform

// Two levels are needed because ## pastes its operands unexpanded. The outer macro lets __LINE__
// become a number first; otherwise two registrations in one file would define the same names.
#define AXESTORM_REFLECT_CONCAT_(a, b) a##b
#define AXESTORM_REFLECT_CONCAT(a, b) AXESTORM_REFLECT_CONCAT_(a, b)

// Registers a component or record type under its C++ name; the body describes fields and methods
// through `type`.
#define AXESTORM_REGISTER_TYPE_NAMED(Type, Name)                                                        \
    static void AXESTORM_REFLECT_CONCAT(axestorm_describe_, __LINE__)(::platform::TypeBuilder<Type> & type); \
    static const ::platform::TypeRegistration<Type> AXESTORM_REFLECT_CONCAT(axestorm_registration_, __LINE__)( \
        Name, &AXESTORM_REFLECT_CONCAT(axestorm_describe_, __LINE__));                                  \
    static void AXESTORM_REFLECT_CONCAT(axestorm_describe_, __LINE__)([[maybe_unused]] ::platform::TypeBuilder<Type> & type)

// The expansion ends in a function header, so the braces written after the macro become the
// describing function's body. The registered name is the argument's spelling, including any
// namespace qualifier.
#define AXESTORM_REGISTER_COMPONENT(Type) AXESTORM_REGISTER_TYPE_NAMED(Type, #Type)
// Expands exactly like the component macro; register_type tells the two apart by whether the type
// derives from Component.
#define AXESTORM_REGISTER_RECORD(Type) AXESTORM_REGISTER_TYPE_NAMED(Type, #Type)
