import assert from 'node:assert/strict';
import {afterEach, test} from 'node:test';
import {FakeNative, bundle} from './fakeNative.mjs';

const viewManagers = {
    RCTView: {nativeProps: {}, commands: [], bubblingEventTypes: {}, directEventTypes: {}, constants: {}},
    RCTTextInput: {
        nativeProps: {text: 'String', placeholder: 'String', secureTextEntry: 'Boolean', placeholderTextColor: 'Color'},
        commands: ['setText', 'focus', 'blur'],
        bubblingEventTypes: {},
        directEventTypes: {
            topChange: {registrationName: 'onChange'},
            topSubmitEditing: {registrationName: 'onSubmitEditing'},
            topFocus: {registrationName: 'onFocus'},
            topBlur: {registrationName: 'onBlur'},
        },
        constants: {},
    },
};

const running = [];
async function mounted() {
    const native = new FakeNative(bundle('textInput'));
    running.push(native);
    native.init({viewManagers});
    native.run('Form', {});
    return {native, mount: await native.nextBatch()};
}
afterEach(() => running.splice(0).forEach(native => native.kill()));

const change = (tag, text, eventCount) => ({type: 'event', tag, name: 'topChange', payload: {text, eventCount}});

test('a field starts with its value, or its default value, as the native text', async () => {
    const {mount} = await mounted();
    const created = mount.filter(op => op.op === 'create' && op.view === 'RCTTextInput');
    assert.deepEqual(created.map(op => op.props), [
        {text: '12', placeholder: 'submitted none'},
        {text: 'free', secureTextEntry: true},
    ]);
});

test('an edit the owner accepts stays; one it refuses is undone with the count of edits seen', async () => {
    const {native} = await mounted();
    // Accepted: value follows the native text, so nothing needs setting back.
    native.send(change(3, '123', 1));
    native.send(change(3, '123x', 2));
    assert.deepEqual(await native.nextBatch(), [{op: 'command', tag: 3, command: 'setText', args: [2, '123']}]);
    native.send(change(3, '1234', 3), {type: 'event', tag: 3, name: 'topSubmitEditing', payload: {text: '1234'}});
    assert.deepEqual(await native.nextBatch(), [{op: 'update', tag: 3, props: {placeholder: 'submitted 1234'}}]);
});

test('an uncontrolled field is never set back', async () => {
    const {native} = await mounted();
    native.send(change(5, 'anything', 1));
    // The next batch the script sends is the one for the first field's refused edit.
    native.send(change(3, '12x', 1));
    assert.deepEqual(await native.nextBatch(), [{op: 'command', tag: 3, command: 'setText', args: [1, '12']}]);
});
