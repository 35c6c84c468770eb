#include "ui_manager_module.h"

#include "platform/hresult.h"
#include "platform/react/js_value_tree_reader.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/control.h"
#include "platform/ui/window.h"
#include "react/views/view_config.h"
#include "void_method.h"

namespace platform::react::detail {

namespace {

class UIManager final : public Object {
public:
    explicit UIManager(UIManagerServices services) : services_(std::move(services)) {}

    void Register(IReactModuleBuilder& builder) {
        builder.AddConstantProvider([this](IJSValueWriter& writer) {
            writer.WritePropertyName(u"ViewManagerNames");
            writer.WriteArrayBegin();
            for (auto const& name : services_.managerNames()) {
                writer.WriteString(to_hstring(name));
            }
            writer.WriteArrayEnd();
            // The constants carry only the names; one view's configuration at a time is given by
            // getConstantsForViewManager.
            writer.WritePropertyName(u"LazyViewManagersEnabled");
            writer.WriteBoolean(true);
        });
        AddVoidMethod(builder, u"createView", [this](JSValueArray const& a) {
            views().CreateView(a.at(0).AsInt64(), a.at(1).AsString(), a.at(2).AsInt64(),
                               a.size() > 3 ? a[3] : JSValue());
        });
        AddVoidMethod(builder, u"updateView", [this](JSValueArray const& a) {
            // The properties come third and the second argument is not used. When they are left
            // out, an empty value is passed on.
            views().UpdateView(a.at(0).AsInt64(), a.size() > 2 ? a[2] : JSValue());
        });
        AddVoidMethod(builder, u"setChildren", [this](JSValueArray const& a) {
            views().SetChildren(a.at(0).AsInt64(), a.at(1).AsArray());
        });
        AddVoidMethod(builder, u"manageChildren", [this](JSValueArray const& a) {
            views().ManageChildren(a.at(0).AsInt64(), a.at(1).AsArray(), a.at(2).AsArray(),
                                   a.at(3).AsArray(), a.at(4).AsArray(), a.at(5).AsArray());
        });
        AddVoidMethod(builder, u"removeRootView",
                      [this](JSValueArray const& a) { views().RemoveRoot(a.at(0).AsInt64()); });
        builder.AddMethod(u"measure", MethodReturnType::Callback,
                          [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                              done(Measure(a.at(0).AsInt64()));
                          });
        builder.AddMethod(u"measureInWindow", MethodReturnType::Callback,
                          [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                              done(MeasureInWindow(a.at(0).AsInt64()));
                          });
        builder.AddMethod(
            u"measureLayout", MethodReturnType::TwoCallbacks,
            [this](JSValueArray a, MethodResultCallback fail, MethodResultCallback done) {
                // The script passes its failure callback first, and TwoCallbacks methods get
                // theirs in the order passed.
                MeasureLayout(a.at(0).AsInt64(), a.at(1).AsInt64(), fail, done);
            });
        builder.AddMethod(
            u"measureLayoutRelativeToParent", MethodReturnType::TwoCallbacks,
            [this](JSValueArray a, MethodResultCallback fail, MethodResultCallback done) {
                auto const* view = views().Find(a.at(0).AsInt64());
                // An unknown view gets 0 as its parent, which IsDescendant does not match, so the
                // call ends in fail. So does a view whose parent is 0.
                MeasureLayout(a.at(0).AsInt64(), view ? view->parent : 0, fail, done);
            });
        builder.AddMethod(u"viewIsDescendantOf", MethodReturnType::Callback,
                          [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                              done({IsDescendant(a.at(0).AsInt64(), a.at(1).AsInt64())});
                          });
        builder.AddMethod(u"findSubviewIn", MethodReturnType::Callback,
                          [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                              FindSubviewIn(a.at(0).AsInt64(), a.at(1).AsArray(), done);
                          });
        AddVoidMethod(builder, u"dispatchViewManagerCommand", [this](JSValueArray const& a) {
            Command(a.at(0).AsInt64(), a.at(1), a.size() > 2 ? a[2] : JSValue(JSValueArray{}));
        });
        AddVoidMethod(builder, u"setJSResponder", [this](JSValueArray const& a) {
            services_.responder = {a.at(0).AsInt64(), a.size() > 1 && a[1].AsBoolean()};
        });
        AddVoidMethod(builder, u"clearJSResponder",
                      [this](JSValueArray const&) { services_.responder = {}; });
        // Layout changes take effect at once; the script is told its animation is over.
        builder.AddMethod(
            u"configureNextLayoutAnimation", MethodReturnType::TwoCallbacks,
            [](JSValueArray, MethodResultCallback done, MethodResultCallback) { done({}); });
        AddVoidMethod(builder, u"setLayoutAnimationEnabledExperimental",
                      [](JSValueArray const&) {});
        AddVoidMethod(builder, u"sendAccessibilityEvent", [](JSValueArray const&) {});
        AddVoidMethod(builder, u"focus",
                      [this](JSValueArray const& a) { Focus(a.at(0).AsInt64(), true); });
        AddVoidMethod(builder, u"blur",
                      [this](JSValueArray const& a) { Focus(a.at(0).AsInt64(), false); });
        builder.AddSyncMethod(u"getConstantsForViewManager", [this](JSValueArray a) -> JSValue {
            // An unknown name gives an empty value and no error.
            auto manager = services_.managers(a.at(0).AsString());
            return manager ? ViewConfigOf(*manager) : JSValue();
        });
        builder.AddSyncMethod(u"getDefaultEventTypes",
                              [](JSValueArray) { return DefaultEventTypes(); });
    }

private:
    ViewRegistry& views() { return services_.views; }

    // The view's element, laid out as the script's latest changes have it.
    std::shared_ptr<ui::UIElement> LaidOut(int64_t tag) {
        views().LayOutNow();
        return views().ElementOf(tag);
    }

    std::optional<ui::Point> RootOrigin(int64_t tag) {
        // Gives nothing when the tag is unknown or its root has no element, so callers must test
        // the result.
        auto const* view = views().Find(tag);
        auto root = view ? views().ElementOf(view->rootTag) : nullptr;
        return root ? std::optional(root->WindowOrigin()) : std::nullopt;
    }

    // A nested Text's place in the Text that shows it, laid out as the script's latest
    // changes have it; none for any other view.
    std::optional<ViewRegistry::SpanPlace> NestedText(int64_t tag) {
        // Asked first without a layout, so that a tag that isn't nested Text doesn't cause one
        // here. The place is then asked for again, as the layout may have moved it.
        if (!views().NestedTextPlace(tag)) {
            return std::nullopt;
        }
        views().LayOutNow();
        return views().NestedTextPlace(tag);
    }

    // x, y (in its parent), width, height, pageX, pageY (in its root view). A nested Text
    // answers with its first character's stretch of line, x and y in the Text that shows it.
    JSValueArray Measure(int64_t tag) {
        const auto rootOrigin = RootOrigin(tag);
        if (auto span = NestedText(tag); span && rootOrigin) {
            auto const& [x, y, width, height] = span->bounds;
            // With bounds at (30, 20), the Text at (110, 240) in the window and the root at (10,
            // 40), pageX is 110 + 30 - 10 = 130 and pageY is 240 + 20 - 40 = 220.
            const auto origin = span->paragraph->WindowOrigin();
            return {
                x, y, width, height, origin.X + x - rootOrigin->X, origin.Y + y - rootOrigin->Y};
        }
        auto element = LaidOut(tag);
        // Looked up after LaidOut, so that frame reflects the layout just done.
        auto const* view = views().Find(tag);
        if (!element || !view || !view->frame || !rootOrigin) {
            // The script's callback is still owed an answer, so a view that cannot be measured
            // reports zeros.
            return {0, 0, 0, 0, 0, 0};
        }
        const auto origin = element->WindowOrigin();
        // The first two values are relative to the parent, the last two to the root: an element at
        // (110, 240) in the window under a root at (10, 40) gives pageX 100 and pageY 200.
        return {view->frame->X,      view->frame->Y,           view->frame->Width,
                view->frame->Height, origin.X - rootOrigin->X, origin.Y - rootOrigin->Y};
    }

    // Like Measure, but with no root origin taken off. The size comes from the element, so a view
    // without a frame can still be answered.
    JSValueArray MeasureInWindow(int64_t tag) {
        if (auto span = NestedText(tag)) {
            auto const& [x, y, width, height] = span->bounds;
            const auto origin = span->paragraph->WindowOrigin();
            return {origin.X + x, origin.Y + y, width, height};
        }
        auto element = LaidOut(tag);
        if (!element) {
            return {0, 0, 0, 0};
        }
        const auto origin = element->WindowOrigin();
        const auto size = element->RenderSize();
        return {origin.X, origin.Y, size.Width, size.Height};
    }

    void MeasureLayout(int64_t tag, int64_t ancestor, MethodResultCallback const& fail,
                       MethodResultCallback const& done) {
        auto element = LaidOut(tag);
        auto other = views().ElementOf(ancestor);
        // The ancestor test is strict: a view measured against itself fails as well.
        if (!element || !other || !IsDescendant(tag, ancestor)) {
            fail({JSValueObject{{"message", "view " + std::to_string(tag) +
                                                " does not lie inside view " +
                                                std::to_string(ancestor)}}});
            return;
        }
        const auto origin = element->WindowOrigin();
        const auto base = other->WindowOrigin();
        const auto size = element->RenderSize();
        // An element at (120, 300) inside an ancestor at (100, 250) is reported at (20, 50),
        // however many views lie between them.
        done({origin.X - base.X, origin.Y - base.Y, size.Width, size.Height});
    }

    // Climbs parent by parent until it meets ancestor or a parent of 0. With 7 inside 5 and 5
    // inside 1, tags 7 and 1 match at the second step. An unknown tag, or 0 as the ancestor, gives
    // false.
    bool IsDescendant(int64_t tag, int64_t ancestor) {
        for (auto const* view = views().Find(tag); view && view->parent != 0;
             view = views().Find(view->parent)) {
            if (view->parent == ancestor) {
                return true;
            }
        }
        return false;
    }

    void FindSubviewIn(int64_t tag, JSValueArray const& point, MethodResultCallback const& done) {
        auto element = LaidOut(tag);
        auto const* view = views().Find(tag);
        if (!element || !view || point.size() < 2) {
            done({});
            return;
        }
        const auto origin = element->WindowOrigin();
        // The script's point is relative to the view, while ViewAt is given window coordinates:
        // (15, 5) in a view at (100, 200) becomes (115, 205).
        const ui::Point at{origin.X + point[0].AsDouble(), origin.Y + point[1].AsDouble()};
        const int64_t found = views().ViewAt(view->rootTag, at);
        // A tag of 0 means nothing was hit. The script's callback then runs without arguments, as
        // it does for a point with fewer than two numbers.
        auto hit = found ? views().ElementOf(found) : nullptr;
        if (!hit) {
            done({});
            return;
        }
        const auto hitOrigin = hit->WindowOrigin();
        const auto size = hit->RenderSize();
        done({found, hitOrigin.X - origin.X, hitOrigin.Y - origin.Y, size.Width, size.Height});
    }

    void Command(int64_t tag, JSValue const& command, JSValue const& arguments) {
        auto const* view = views().Find(tag);
        if (!view) {
            // The view went while the command was on its way.
            return;
        }
        // Unlike a view that has gone, a manager without commands makes the call an error, which
        // is raised.
        auto manager = try_as<IViewManagerWithCommands>(view->manager);
        if (!manager) {
            throw hresult_error(hr::invalid_parameter,
                                to_hstring(view->className + " takes no commands"));
        }
        hstring name;
        if (command.Type() == JSValueType::String) {
            name = to_hstring(command.AsString());
        } else {
            // A number: the command's place in the list the configuration gave.
            auto const commands = manager->Commands();
            const int64_t index = command.AsInt64();
            // With commands focus and blur, number 1 is blur and 2 is refused. The sign is tested
            // before the cast, which would turn -1 into a large number.
            if (index < 0 || uint32_t(index) >= commands->Size()) {
                throw hresult_error(
                    hr::invalid_parameter,
                    to_hstring(view->className + " has no command " + std::to_string(index)));
            }
            name = commands->GetAt(uint32_t(index));
        }
        // The manager is handed an array whatever the script sent; anything else becomes an empty
        // one.
        JSValueTreeReader reader(arguments.Type() == JSValueType::Array ? arguments
                                                                        : JSValue(JSValueArray{}));
        manager->DispatchCommand(view->view, name, reader);
    }

    void Focus(int64_t tag, bool focus) {
        // Only a control can take the focus here; a view with another kind of element is left
        // alone.
        auto control = try_as<ui::Control>(views().ElementOf(tag));
        if (!control) {
            return;
        }
        if (focus) {
            control->Focus(ui::FocusState::Programmatic);
        } else if (auto window = control->OwnerWindow();
                   window && control->FocusState() != ui::FocusState::Unfocused) {
            // ClearFocus works on the window, so it is called only while this control has the
            // focus. A late blur for one field would otherwise take the focus from the field that
            // has just got it.
            window->ClearFocus();
        }
    }

    UIManagerServices services_;
};

} // namespace

ReactModuleProvider UIManagerModule(UIManagerServices services) {
    return [services = std::move(services)](IReactModuleBuilder& builder) {
        // Each call of the provider makes a new UIManager from a copy of the services, so the
        // provider can be used again. The handlers hold the object by bare pointer, and the
        // pointer returned here is what keeps it alive.
        auto module = std::make_shared<UIManager>(services);
        module->Register(builder);
        return module;
    };
}

} // namespace platform::react::detail
