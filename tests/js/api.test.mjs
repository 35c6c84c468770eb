import assert from 'node:assert/strict';
import {after, test} from 'node:test';
import {FakeNative, bundle, registry} from './fakeNative.mjs';

const viewManagers = {...registry, Vellum: {...registry.Vellum, constants: {Version: 2}}};
const native = new FakeNative(bundle('api'));
after(() => native.kill());

test('the API answers from what native sent at init', async () => {
    native.send(
        {type: 'init', viewManagers, modules: {QuilletLaunch: {initialURL: 'file:///a.pdf'}}},
        {type: 'run', appKey: 'Api', initialProps: {}, rootTag: 1},
    );
    const [create, ...rest] = await native.nextBatch();
    assert.deepEqual(create, {
        op: 'create',
        tag: 3,
        view: 'Vellum',
        props: {
            config: {
                Version: 2,
                NativeProps: registry.Vellum.nativeProps,
                Commands: {setPage: 'setPage'},
                bubblingEventTypes: registry.Vellum.bubblingEventTypes,
                directEventTypes: registry.Vellum.directEventTypes,
            },
            missing: null,
            launch: {initialURL: 'file:///a.pdf'},
            os: 'windows',
            selected: 'windows',
            fill: {position: 'absolute', left: 0, right: 0, top: 0, bottom: 0},
            hairline: 1,
            flattened: {a: 3, b: 2},
            halfRed: 0x80ff0000,
            lastEvent: null,
        },
    });
    // A command from componentDidMount, through a class component, follows the commit.
    assert.deepEqual(rest, [
        {op: 'create', tag: 5, view: 'Vellum', props: {path: '/class.pdf'}},
        {op: 'setChildren', tag: 1, children: [3, 5]},
        {op: 'command', tag: 5, command: 'setPage', args: [1]},
    ]);
});

test('a handler receives the native event, its target and its type', async () => {
    native.send({type: 'event', tag: 3, name: 'topChange', payload: {message: 'loadComplete|12|612|792|'}});
    assert.deepEqual(await native.nextBatch(), [
        {
            op: 'update',
            tag: 3,
            props: {
                lastEvent: {
                    nativeEvent: {message: 'loadComplete|12|612|792|'},
                    target: 3,
                    currentTarget: 3,
                    type: 'topChange',
                },
            },
        },
    ]);
});

test('an init longer than one read, with the run behind it in the same write, still arrives whole', async () => {
    const big = new FakeNative(bundle('api'));
    try {
        const initialURL = `file:///${'x'.repeat(300 * 1024)}.pdf`;
        big.send(
            {type: 'init', viewManagers, modules: {QuilletLaunch: {initialURL}}},
            {type: 'run', appKey: 'Api', initialProps: {}, rootTag: 1},
        );
        const [create] = await big.nextBatch();
        assert.equal(create.props.launch.initialURL, initialURL);
    } finally {
        big.kill();
    }
});
