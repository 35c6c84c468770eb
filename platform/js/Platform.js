export const Platform = {
    OS: 'windows',
    select(choices) {
        if ('windows' in choices) return choices.windows;
        if ('native' in choices) return choices.native;
        return choices.default;
    },
};
