// One native view as the script knows it. A root view is a HostView without a view manager.
export class HostView {
    constructor(tag, viewName, props, nativeProps) {
        this.tag = tag;
        this.viewName = viewName;
        this.props = props;
        this.nativeProps = nativeProps;
        this.children = [];
        this.parent = null;
        // Native hears of a view only once React has committed it to a root.
        this.created = viewName === null;
        this.removed = false;
    }
}
