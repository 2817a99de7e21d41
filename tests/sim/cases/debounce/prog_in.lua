-- Thu Dec 31 12:00:00 2026
-- **********************************************************
-- VANTIX_5 V5.00 generated LUA-Stimulus
-- Destination PLC: KQ3

function stimulate( time )

   -- Input variables for stimulus:

   if ( time >= 1 * us and time < 1500 * ns ) or ( time >= 3 * us and time < 8 * us ) then
      k = bit(1)
   else
      k = bit(0)
   end
end

