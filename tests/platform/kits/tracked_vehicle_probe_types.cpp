/*
 * Registers the test probe's five vehicle messages under their names, so that calls made by method
 * name can reach it.
 */
#include "platform/runtime/reflect.hpp"

#include "tracked_vehicle_support.hpp"

using vehicle_test::VehicleProbe;
AXESTORM_REGISTER_TYPE_NAMED(VehicleProbe, "VehicleProbe") {
    type.method("Get_Wheel_Control", &VehicleProbe::Get_Wheel_Control)
        .method("Get_ID", &VehicleProbe::Get_ID)
        .method("Get_Current_ID", &VehicleProbe::Get_Current_ID)
        .method("GunCam_On", &VehicleProbe::GunCam_On)
        .method("GunCam_Off", &VehicleProbe::GunCam_Off);
}
