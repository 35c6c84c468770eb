// Tag → HostView for every view native holds, so that events and commands find theirs.
export const liveViews = new Map();
