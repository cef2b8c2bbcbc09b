#include "game/player/input/CaldrexInputAction.hpp"

#include <fmt/format.h>

#include "platform/input/action_asset.hpp"

namespace {
// Kept identical to data/input/CaldrexInputAction.inputactions.
const char* const kJson = R"json({
    "name": "CaldrexInputAction",
    "maps": [
        {
            "name": "Player",
            "id": "6d17ff58-9ecb-5f7e-8d16-52e55b1025bd",
            "actions": [
                {
                    "name": "Move",
                    "type": "Value",
                    "id": "48752ae6-bbb5-5b9d-b518-d3e273367e96",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Look",
                    "type": "Value",
                    "id": "90c72534-2739-5815-b8e0-56a02cf06f95",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Run",
                    "type": "Value",
                    "id": "dfa87e21-e3e6-5b90-920f-6181783e1d10",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "01b81b74-331c-51e4-9481-2f1ff827e8fd",
                    "path": "<Gamepad>/leftStick",
                    "interactions": "",
                    "processors": "",
                    "groups": "Gamepad;Keyboard&Mouse",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "WASD",
                    "id": "f1466f20-5714-5bde-9088-58c7ee6e01cb",
                    "path": "Dpad",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "a77f684e-397f-5f7a-9bd8-5683952e2735",
                    "path": "<Keyboard>/w",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "up",
                    "id": "20ac9ad8-38db-583d-9ef8-75782972c03f",
                    "path": "<Keyboard>/upArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "7a4a9b08-9f60-5ffb-9e04-65dbfc796e2f",
                    "path": "<Keyboard>/s",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "f9db8084-8251-5939-83d3-7058d2abbab3",
                    "path": "<Keyboard>/downArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "9614fa73-1143-522b-85eb-709640dcc60d",
                    "path": "<Keyboard>/a",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "d4ad9f44-de17-5022-9fae-598938005079",
                    "path": "<Keyboard>/leftArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "66d6afce-74ed-5b4a-97d5-ce1a5f40f7c3",
                    "path": "<Keyboard>/d",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "d08af9d0-eb89-51e8-93cd-07470aa1e93c",
                    "path": "<Keyboard>/rightArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "95b8fe99-2d6a-558a-a93e-82c5ae4acb5b",
                    "path": "<Gamepad>/rightStick",
                    "interactions": "",
                    "processors": "",
                    "groups": "Gamepad;Keyboard&Mouse",
                    "action": "Look",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "a5066701-4d43-5b7a-9954-5c58a06d0aad",
                    "path": "<Gamepad>/leftTrigger",
                    "interactions": "",
                    "processors": "",
                    "groups": "Gamepad;Keyboard&Mouse",
                    "action": "Run",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "6ca82646-b6f5-5ec9-9d64-0d3e9039c3dd",
                    "path": "<Keyboard>/leftShift",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad",
                    "action": "Run",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        },
        {
            "name": "UI",
            "id": "a601586e-7799-5236-a49e-631dcf462b6d",
            "actions": [
                {
                    "name": "Navigate",
                    "type": "Value",
                    "id": "ec9397cd-383c-58bb-a56e-e12cac22ca74",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Submit",
                    "type": "Button",
                    "id": "fd3ac6f4-6bd9-5432-9a99-5819934146ed",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Cancel",
                    "type": "Button",
                    "id": "f34afdfd-3b5b-5f06-a126-2b3b1f8a2903",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Point",
                    "type": "PassThrough",
                    "id": "fb7c27f9-03ab-51ea-8dd3-a176e4ac39c0",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Click",
                    "type": "PassThrough",
                    "id": "0aea7e60-173f-563a-b4f8-72173ee52c5a",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "ScrollWheel",
                    "type": "PassThrough",
                    "id": "ce67aa09-8281-503f-b03a-cdeff08303ee",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "MiddleClick",
                    "type": "PassThrough",
                    "id": "75db9f37-2024-5bb6-a34f-56209d090d25",
                    "expectedControlType": "",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "RightClick",
                    "type": "PassThrough",
                    "id": "fa52bbed-d204-59b8-b7a3-1b45f5ace931",
                    "expectedControlType": "",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "TrackedDevicePosition",
                    "type": "PassThrough",
                    "id": "950bcce4-a020-5f87-8a37-82a0f66cf941",
                    "expectedControlType": "Vector3",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "TrackedDeviceOrientation",
                    "type": "PassThrough",
                    "id": "420f3516-1325-55e3-a3e9-0d8b2e2ad95a",
                    "expectedControlType": "Quaternion",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "Gamepad",
                    "id": "ce6f74a9-685f-5c73-9cb0-62ce7592dc64",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Navigate",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "796f3570-2494-584a-ab33-75c6981562c2",
                    "path": "<Gamepad>/leftStick/up",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "up",
                    "id": "c8ea85ba-3718-556e-b2f5-dafa4a41484a",
                    "path": "<Gamepad>/rightStick/up",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "3fff3bb4-6569-5fca-8c08-3acd7d11d014",
                    "path": "<Gamepad>/leftStick/down",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "61c570c5-1428-53f4-916a-ba2b66d4211e",
                    "path": "<Gamepad>/rightStick/down",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "a049b624-43c8-52f8-ac1a-9804f58554bb",
                    "path": "<Gamepad>/leftStick/left",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "0076d286-d79b-59c9-ae4b-b0679a33f528",
                    "path": "<Gamepad>/rightStick/left",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "a95d56d6-42bf-5bbb-8ef1-2682d1ec8f7d",
                    "path": "<Gamepad>/leftStick/right",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "9ab4cd26-65b7-5017-90c3-f603fe41de30",
                    "path": "<Gamepad>/rightStick/right",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "14d5785d-6f86-532d-a5a8-359763398c28",
                    "path": "<Gamepad>/dpad",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "Joystick",
                    "id": "cd8065c6-2fbb-53cd-88c6-357b7bb7a107",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Navigate",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "a2b893fe-6b79-5bbf-bfe1-eefc245b0667",
                    "path": "<Joystick>/stick/up",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "1a8159f1-684f-5ed0-bc93-a3402c6d3ad0",
                    "path": "<Joystick>/stick/down",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "d436a0b8-6666-58b2-a038-9551706accbc",
                    "path": "<Joystick>/stick/left",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "42a2ee81-0ade-58df-8e02-9ba6346e8260",
                    "path": "<Joystick>/stick/right",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "Keyboard",
                    "id": "76370f85-b24e-57be-a645-bb6e8f5b8a53",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Navigate",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "c870423d-949f-5cbb-9483-a0571254fa14",
                    "path": "<Keyboard>/w",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "up",
                    "id": "a0683a65-98e2-571c-bcc4-f6791b6ccded",
                    "path": "<Keyboard>/upArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "3a29dcfc-e366-5391-9b47-3229efa3bed7",
                    "path": "<Keyboard>/s",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "9de6ff87-a712-51d0-bf53-89294a2be759",
                    "path": "<Keyboard>/downArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "14130e2c-cbf2-5e10-b647-353fb841585c",
                    "path": "<Keyboard>/a",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "766fd7cf-2876-5515-9fe3-21b4347c77f6",
                    "path": "<Keyboard>/leftArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "125d311a-7320-51d1-a711-308b039ca51a",
                    "path": "<Keyboard>/d",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "c3b30e97-3362-5dfe-b95a-ce010a21182a",
                    "path": "<Keyboard>/rightArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "b06b2b47-c7d3-5d42-9960-bff6fabd2df9",
                    "path": "*/{Submit}",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Submit",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "cc17d69b-11d7-549b-8e72-2c4b348d3dda",
                    "path": "*/{Cancel}",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Cancel",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "e63ad065-bd4b-5fcc-9b14-aae82799d739",
                    "path": "<Mouse>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Point",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "8bb51e7d-3a42-5050-a71d-b453abf1bea4",
                    "path": "<Pen>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Point",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "8728e5a6-deaa-5f19-aa1c-405adb6b24c7",
                    "path": "<Touchscreen>/touch*/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Touch",
                    "action": "Point",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "844f28a1-f5db-58ea-818e-580535c0836f",
                    "path": "<Mouse>/leftButton",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "77cb0d41-9393-5c31-b4f2-74c6e2efa7b2",
                    "path": "<Pen>/tip",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "8a72de33-48d4-5c44-9a94-77808ee767ea",
                    "path": "<Touchscreen>/touch*/press",
                    "interactions": "",
                    "processors": "",
                    "groups": "Touch",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "e6d0ffa2-fb3c-5f35-ba0b-84ed14d1eff5",
                    "path": "<XRController>/trigger",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "2fa78c4e-ea18-5117-946a-eb81fc11b147",
                    "path": "<Mouse>/scroll",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "ScrollWheel",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "ffb64cc6-8385-5f13-a29f-b97b4c67ae98",
                    "path": "<Mouse>/middleButton",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "MiddleClick",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "36419b7c-f055-5633-9bbe-3e7bdccace23",
                    "path": "<Mouse>/rightButton",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "RightClick",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "f58d2836-059c-5969-a4e3-5a6915ff3bd1",
                    "path": "<XRController>/devicePosition",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "TrackedDevicePosition",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "6d22fca5-f79d-5d40-9fd3-b246276fdaab",
                    "path": "<XRController>/deviceRotation",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "TrackedDeviceOrientation",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "Keyboard&Mouse",
            "bindingGroup": "Keyboard&Mouse",
            "devices": [
                {
                    "devicePath": "<Keyboard>",
                    "isOptional": false,
                    "isOR": false
                },
                {
                    "devicePath": "<Mouse>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Gamepad",
            "bindingGroup": "Gamepad",
            "devices": [
                {
                    "devicePath": "<Gamepad>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Touch",
            "bindingGroup": "Touch",
            "devices": [
                {
                    "devicePath": "<Touchscreen>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Joystick",
            "bindingGroup": "Joystick",
            "devices": [
                {
                    "devicePath": "<Joystick>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "XR",
            "bindingGroup": "XR",
            "devices": [
                {
                    "devicePath": "<XRController>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        }
    ]
}
)json";

// Subscribes or unsubscribes one callback object's method to all three phases of an action.
template <class Instance>
void Subscribe(CaldrexInputAction::InputAction* action, Instance* instance, int tag,
               void (Instance::*method)(const CaldrexInputAction::CallbackContext&)) {
    auto call = [instance, method](const CaldrexInputAction::CallbackContext& context) { (instance->*method)(context); };
    action->started.add(call, instance, tag);
    action->performed.add(call, instance, tag);
    action->canceled.add(call, instance, tag);
}
void Unsubscribe(CaldrexInputAction::InputAction* action, const void* instance, int tag) {
    action->started.remove(instance, tag);
    action->performed.remove(instance, tag);
    action->canceled.remove(instance, tag);
}
}  // namespace

const char* CaldrexInputAction::Json() { return kJson; }

CaldrexInputAction::CaldrexInputAction() {
    asset_ = InputActionSet::from_json(kJson, "CaldrexInputAction");
    // Player
    m_Player = asset_->find_action_map("Player", true);
    m_Player_Move = m_Player->find_action("Move", true);
    m_Player_Look = m_Player->find_action("Look", true);
    m_Player_Run = m_Player->find_action("Run", true);
    // UI
    m_UI = asset_->find_action_map("UI", true);
    m_UI_Navigate = m_UI->find_action("Navigate", true);
    m_UI_Submit = m_UI->find_action("Submit", true);
    m_UI_Cancel = m_UI->find_action("Cancel", true);
    m_UI_Point = m_UI->find_action("Point", true);
    m_UI_Click = m_UI->find_action("Click", true);
    m_UI_ScrollWheel = m_UI->find_action("ScrollWheel", true);
    m_UI_MiddleClick = m_UI->find_action("MiddleClick", true);
    m_UI_RightClick = m_UI->find_action("RightClick", true);
    m_UI_TrackedDevicePosition = m_UI->find_action("TrackedDevicePosition", true);
    m_UI_TrackedDeviceOrientation = m_UI->find_action("TrackedDeviceOrientation", true);
    actions_ = asset_->actions();
}

void CaldrexInputAction::Dispose() {
    asset_.reset();
    actions_.clear();
    m_Player = nullptr;
    m_PlayerActionsCallbackInterface = nullptr;
    m_Player_Move = m_Player_Look = m_Player_Run = nullptr;
    m_UI = nullptr;
    m_UIActionsCallbackInterface = nullptr;
    m_UI_Navigate = m_UI_Submit = m_UI_Cancel = m_UI_Point = m_UI_Click = nullptr;
    m_UI_ScrollWheel = m_UI_MiddleClick = m_UI_RightClick = nullptr;
    m_UI_TrackedDevicePosition = m_UI_TrackedDeviceOrientation = nullptr;
}

const CaldrexInputAction::InputControlScheme& CaldrexInputAction::Scheme(int& index, const char* name) {
    if (index == -1) index = asset_->find_control_scheme_index(name);
    if (index < 0 || index >= int(asset_->control_schemes().size()))
        throw platform::input::InputError(fmt::format("Cannot find control scheme '{}' in '{}'", name, asset_->name()));
    return asset_->control_schemes()[std::size_t(index)];
}

const CaldrexInputAction::InputControlScheme& CaldrexInputAction::KeyboardMouseScheme() {
    return Scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
}
const CaldrexInputAction::InputControlScheme& CaldrexInputAction::GamepadScheme() {
    return Scheme(m_GamepadSchemeIndex, "Gamepad");
}
const CaldrexInputAction::InputControlScheme& CaldrexInputAction::TouchScheme() {
    return Scheme(m_TouchSchemeIndex, "Touch");
}
const CaldrexInputAction::InputControlScheme& CaldrexInputAction::JoystickScheme() {
    return Scheme(m_JoystickSchemeIndex, "Joystick");
}
const CaldrexInputAction::InputControlScheme& CaldrexInputAction::XRScheme() { return Scheme(m_XRSchemeIndex, "XR"); }

void CaldrexInputAction::PlayerActions::SetCallbacks(IPlayerActions* instance) {
    if (IPlayerActions* old = m_Wrapper->m_PlayerActionsCallbackInterface) {
        Unsubscribe(Move(), old, 0);
        Unsubscribe(Look(), old, 1);
        Unsubscribe(Run(), old, 2);
    }
    m_Wrapper->m_PlayerActionsCallbackInterface = instance;
    if (instance) {
        Subscribe(Move(), instance, 0, &IPlayerActions::OnMove);
        Subscribe(Look(), instance, 1, &IPlayerActions::OnLook);
        Subscribe(Run(), instance, 2, &IPlayerActions::OnRun);
    }
}

void CaldrexInputAction::UIActions::SetCallbacks(IUIActions* instance) {
    if (IUIActions* old = m_Wrapper->m_UIActionsCallbackInterface) {
        Unsubscribe(Navigate(), old, 0);
        Unsubscribe(Submit(), old, 1);
        Unsubscribe(Cancel(), old, 2);
        Unsubscribe(Point(), old, 3);
        Unsubscribe(Click(), old, 4);
        Unsubscribe(ScrollWheel(), old, 5);
        Unsubscribe(MiddleClick(), old, 6);
        Unsubscribe(RightClick(), old, 7);
        Unsubscribe(TrackedDevicePosition(), old, 8);
        Unsubscribe(TrackedDeviceOrientation(), old, 9);
    }
    m_Wrapper->m_UIActionsCallbackInterface = instance;
    if (instance) {
        Subscribe(Navigate(), instance, 0, &IUIActions::OnNavigate);
        Subscribe(Submit(), instance, 1, &IUIActions::OnSubmit);
        Subscribe(Cancel(), instance, 2, &IUIActions::OnCancel);
        Subscribe(Point(), instance, 3, &IUIActions::OnPoint);
        Subscribe(Click(), instance, 4, &IUIActions::OnClick);
        Subscribe(ScrollWheel(), instance, 5, &IUIActions::OnScrollWheel);
        Subscribe(MiddleClick(), instance, 6, &IUIActions::OnMiddleClick);
        Subscribe(RightClick(), instance, 7, &IUIActions::OnRightClick);
        Subscribe(TrackedDevicePosition(), instance, 8, &IUIActions::OnTrackedDevicePosition);
        Subscribe(TrackedDeviceOrientation(), instance, 9, &IUIActions::OnTrackedDeviceOrientation);
    }
}
