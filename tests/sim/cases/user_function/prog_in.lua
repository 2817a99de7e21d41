-- Thu Dec 31 12:00:00 2026
-- **********************************************************
-- VANTIX_5 V5.00 generated LUA-Stimulus
-- Destination PLC: KQ3

function stimulate( time )

   -- Input variables for stimulus:

   if time >= 50 * ns then
      a = bit( 0 )
   elseif time >= 20 * ns then
      a = bit( 1 )
   else
      a = bit( 0 )
   end

end
