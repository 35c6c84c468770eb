// The core components a toolbar needs, over the platform's own view managers: View and
// Pressable are "RCTView", Text is "RCTText" (its strings are "RCTRawText"), TextInput is
// "RCTTextInput".
import React, {
    forwardRef,
    useCallback,
    useEffect,
    useImperativeHandle,
    useLayoutEffect,
    useReducer,
    useRef,
    useState,
} from 'react';
import {UIManager} from './UIManager.js';

export const View = forwardRef(function View(props, ref) {
    return React.createElement('RCTView', {...props, ref});
});

export const Text = forwardRef(function Text(props, ref) {
    return React.createElement('RCTText', {...props, ref});
});

// A View that answers taps: onPress, a pressed state for feedback (style and children may
// be functions of {pressed}), and disabled.
export const Pressable = forwardRef(function Pressable(
    {onPress, disabled = false, style, children, ...rest},
    ref,
) {
    const [pressed, setPressed] = useState(false);
    const timer = useRef(null);
    useEffect(() => () => clearTimeout(timer.current), []);
    const handlePress = useCallback(
        (event) => {
            setPressed(true);
            clearTimeout(timer.current);
            timer.current = setTimeout(() => setPressed(false), 150);
            onPress?.(event);
        },
        [onPress],
    );
    const state = {pressed};
    return React.createElement(
        'RCTView',
        {
            ...rest,
            ref,
            pressable: !disabled,
            disabled,
            onPress: handlePress,
            style: typeof style === 'function' ? style(state) : style,
        },
        typeof children === 'function' ? children(state) : children,
    );
});

// One line of editable text. Controlled by `value` (or started from `defaultValue`):
// whatever the person types is reported through onChangeText(text) and onChange, and
// after every render the native text is brought back to `value` if they differ, as React
// Native does, so that a handler that refuses an edit (keeps `value`) undoes it. Also
// onSubmitEditing (Enter), onFocus, onBlur, placeholder, placeholderTextColor and
// secureTextEntry. The ref offers focus(), blur(), clear() and isFocused().
export const TextInput = forwardRef(function TextInput(
    {value, defaultValue, onChangeText, onChange, onFocus, onBlur, ...rest},
    ref,
) {
    const native = useRef(null);
    const [initialText] = useState(() => String(value ?? defaultValue ?? ''));
    // The native text as last heard of, and how many edits native had made then.
    const last = useRef({text: initialText, eventCount: 0});
    const focused = useRef(false);
    const [, rendered] = useReducer((count) => count + 1, 0);

    const setNativeText = (text) => {
        if (native.current) {
            UIManager.dispatchViewManagerCommand(native.current, 'setText', [last.current.eventCount, text]);
        }
        last.current = {...last.current, text};
    };
    useLayoutEffect(() => {
        if (value !== undefined && value !== null && String(value) !== last.current.text) {
            setNativeText(String(value));
        }
    });
    useImperativeHandle(ref, () => ({
        focus: () => native.current && UIManager.dispatchViewManagerCommand(native.current, 'focus', []),
        blur: () => native.current && UIManager.dispatchViewManagerCommand(native.current, 'blur', []),
        clear: () => setNativeText(''),
        isFocused: () => focused.current,
    }), []);

    const handleChange = (event) => {
        const {text, eventCount} = event.nativeEvent;
        last.current = {text, eventCount};
        onChange?.(event);
        onChangeText?.(text);
        // Renders again even if the owner keeps `value`, so that the effect above undoes the edit.
        rendered();
    };
    return React.createElement('RCTTextInput', {
        ...rest,
        ref: native,
        text: initialText,
        onChange: handleChange,
        onFocus: (event) => {
            focused.current = true;
            onFocus?.(event);
        },
        onBlur: (event) => {
            focused.current = false;
            onBlur?.(event);
        },
    });
});
