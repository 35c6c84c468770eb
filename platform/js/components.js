// The core components a toolbar needs, over the platform's own view managers: View and
// Pressable are "RCTView", Text is "RCTText" (its strings are "RCTRawText").
import React, {forwardRef, useCallback, useEffect, useRef, useState} from 'react';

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
